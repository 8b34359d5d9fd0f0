#pragma once
#include <string>

namespace korvane {

class TSignal;
class TSignalProperty;
class TsignalPointDescriptor;

// The outcome of a trial compilation: code 0 when the script compiles, else its error code;
// position in the script text without its leading and trailing blanks (-1 when unknown).
struct TscriptValidateInfo {
    int Code = 0;
    int Position = 0;
    std::string Message;
};

// Compiles the definition's script with its parameters over an empty data source; nothing is
// calculated. Main thread.
void ValidateScript(const TSignal& definition, TscriptValidateInfo& info);

// 0 when acceptable, else a code for ValidatorErrorText: 3 empty name, 4 empty short name,
// 2 a short name that is not an identifier.
int ValidateNames(const TSignal& definition);
// 5 empty name, 6 a name that is not an identifier, 7 empty display name.
int ValidateInputVariable(const TSignalProperty& parameter);
// 8 empty variable name, 9 a variable name that is not an identifier.
int ValidateOutputVarName(const TsignalPointDescriptor& output);
// A letter or underscore, then letters, digits and underscores (ASCII only).
bool IsIdentifier(const std::string& text);
// The translated text of a name-check code; empty for an unknown code.
std::string ValidatorErrorText(int code);

} // namespace korvane

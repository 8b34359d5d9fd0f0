#pragma once
#include "script/ScriptTokenizer.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

// Codes of the script error table (a code is shown through its template; 15 does not exist).
enum ScriptErrorCode : int {
    SE_NoError = 0,
    SE_InvalidNumber = 1,
    SE_System = 2,
    SE_TokenizerOther = 3,
    SE_InvalidComment = 4,
    SE_InvalidString = 5,
    SE_InvalidCharacter = 6,
    SE_Syntax = 7,
    SE_CloseRoundMissing = 10,
    SE_NoOpenRound = 11,
    SE_BadParameters = 12,
    SE_ParamCount = 13,
    SE_Undeclared = 14,
    SE_ConstantMisused = 16,
    SE_AssignReserved = 17,
    SE_UnexpectedEnd = 18,
    SE_AssignmentExpected = 19,
    SE_IdentifierExpected = 20,
    SE_Unknown = 21,
    SE_UserFunction = 22,
    SE_CircularReference = 23,
    SE_ConstantOnly = 24,
    SE_StringOnly = 25,
    SE_FutureWord = 26,
    SE_NoOverload = 27,
};

// Every compile failure of a script: a code of the error table, the 0-based offset of the
// offending token (-1 or 0 without one), an English message and the placeholder values that
// fill the code's template when it is shown.
class ESparserError : public std::runtime_error {
public:
    ESparserError(int code, std::vector<std::string> values, std::vector<std::string> names, int position,
                  const std::string& message);

    int Code() const { return code_; }
    int Position() const { return position_; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& Values() const { return values_; }
    // The template of the code, translated and filled with the carried values.
    std::string DisplayText() const;

private:
    int code_;
    int position_;
    std::vector<std::string> values_;
    std::vector<std::string> names_;
};

// Duplicate names and class mismatches in the script's name tables.
class EexprVarException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the error table.
struct errorDef {
    int Code;
    int Term;
    const char* Template;
};
const std::vector<errorDef>& ScriptErrorTable();

// The code's English template; empty for a code not in the table.
std::string ErrorTemplate(int code);
// The code's template translated through the dictionary; empty for a code not in the table.
std::string ParserErrorText(int code);

// The current token's text for an identifier, else the fixed text of its kind (empty if none).
std::string TokenDisplayText(const TIfScriptParser& parser);

// True when the name equals (ignoring case) a token text such as "div" or ":=".
bool IsTokenWord(const std::string& name);

// The script error code of a tokenizer error.
int TokenizerErrorCode(TokenizeError kind);

} // namespace korvane

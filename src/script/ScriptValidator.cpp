#include "script/ScriptValidator.h"

#include "core/Dictionary.h"
#include "script/DataSource.h"
#include "script/ScriptErrors.h"
#include "script/Signal.h"
#include "script/SignalPointList.h"

namespace korvane {

namespace {

std::string WithoutBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifier(const std::string& text) {
    if (text.empty() || !IsNameStart(text[0]))
        return false;
    for (char c : text)
        if (!IsNameStart(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

struct TNameCheckText {
    int Code;
    int Term;
    const char* Text;
};

const TNameCheckText kTexts[] = {
    {1, 90035, "Indicator name is include  bad characters"},
    {2, 90036, "Indicator short name is include  bad characters"},
    {3, 90033, "Indicator name can't be empty"},
    {4, 90034, "Indicator short name can't be empty"},
    {5, 90037, "Input variable name can't be empty"},
    {6, 90038, "Input variable name include  bad characters"},
    {7, 90039, "Input variable display name can't be empty"},
    {8, 90040, "Output variable name can't be empty"},
    {9, 90041, "Output variable name includes bad characters"},
};

} // namespace

void ValidateScript(const TSignal& definition, TscriptValidateInfo& info) {
    info = {};
    TSHDataSource source;
    try {
        const auto list = TSignalPointList::CreateForValidation(&source);
        list->Compile(WithoutBlanks(definition.ScriptText), definition.Parameters, nullptr, nullptr,
                      definition);
    } catch (const ESparserError& e) {
        info = {e.Code(), e.Position(), e.DisplayText()};
    } catch (const std::exception&) {
        info = {21, -1, ParserErrorText(21)};
    }
}

int ValidateNames(const TSignal& definition) {
    if (WithoutBlanks(definition.SigName).empty())
        return 3;
    const std::string shortName = WithoutBlanks(definition.ShortName);
    if (shortName.empty())
        return 4;
    return IsIdentifier(shortName) ? 0 : 2;
}

int ValidateInputVariable(const TSignalProperty& parameter) {
    const std::string name = WithoutBlanks(parameter.Name);
    if (name.empty())
        return 5;
    if (!IsIdentifier(name))
        return 6;
    return WithoutBlanks(parameter.DisplayName).empty() ? 7 : 0;
}

int ValidateOutputVarName(const TsignalPointDescriptor& output) {
    const std::string name = WithoutBlanks(output.VarName);
    if (name.empty())
        return 8;
    return IsIdentifier(name) ? 0 : 9;
}

std::string ValidatorErrorText(int code) {
    for (const TNameCheckText& t : kTexts)
        if (t.Code == code)
            return TranslateById(t.Term, t.Text);
    return {};
}

} // namespace korvane

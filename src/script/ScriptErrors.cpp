/*
 * Maps parser error codes to dictionary terms and English templates, and maps token kinds to their
 * spelling. ESparserError keeps a code, a position, and the names and values for the template's
 * fields. DisplayText looks the template up by code, translated through its term, and fills it.
 * The token table serves in both directions: it gives a kind's text for error messages, and it
 * checks whether a name is spelled like a token.
 */
#include "script/ScriptErrors.h"

#include "core/Dictionary.h"
#include "core/VarParser.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

// Templates keep their quirks (double blanks, spelling): translators match them by term.
const std::vector<errorDef> kErrors = {
    {0, 110001, "No Error"},
    {1, 110002, "Invalid number format %value%"},
    {2, 110003, "System error %msg%"},
    {3, 110004, "No Error"},
    {4, 110005, "Invalid comment"},
    {5, 110006, "Invalid string format"},
    {6, 110007, "Invalid character format"},
    {7, 110008, "Syntax Error"},
    {8, 110009, "Numeric expression expected but  \"not\" found !"},
    {9, 110010, "Logik expression expected but  \"+\" or \"-\" found !"},
    {10, 110011, "Close round missing"},
    {11, 110012, "Function  %name% das not have open round"},
    {12, 110013, "Bad parameters %token%  in function: %name%"},
    {13, 110014, "Invalid actual parameters count in function %name%"},
    {14, 110015, "Undeclared identifier %name%"},
    {16, 110016, "This constant is being used incorrectly %name%"},
    {17, 110017, "Assignment to reserved word, constant, expression or function %name%"},
    {18, 110018, "Unexpected end of file"},
    {19, 110020, ":= expected"},
    {20, 110021, "Identifier expected"},
    {21, 110022, "Unknown error in process script"},
    {22, 110024, "Error in user function named %FNAME% with message: %MSG%"},
    {23, 110025, "Nested formula circular reference"},
    {24, 110028, "Only constant or input variable can be placed here"},
    {25, 110029, "Only string constant can be placed here"},
    {26, 110032, "Assignment to word, reserved for future use: %name%"},
    {27, 110033, "No override version of \"%name%\" function"},
};

struct TokenText {
    uint8_t kind;
    const char* text;
};
constexpr std::array<TokenText, 28> kTokenTexts = {{
    {4, ";"},    {5, ","},    {6, "."},   {7, ":"},    {8, "("},    {9, ")"},   {10, "["},
    {11, "]"},   {12, ":="},  {13, "="},  {14, "<>"},  {15, ">"},   {16, ">="}, {17, "<"},
    {18, "<="},  {19, "+"},   {20, "-"},  {21, "/"},   {22, "*"},   {27, "$"},  {28, "@"},
    {30, "and"}, {35, "div"}, {42, "if"}, {44, "mod"}, {45, "not"}, {47, "or"}, {60, "var"},
}};

} // namespace

ESparserError::ESparserError(int code, std::vector<std::string> values, std::vector<std::string> names,
                             int position, const std::string& message)
    : std::runtime_error(message), code_(code), position_(position), values_(std::move(values)),
      names_(std::move(names)) {}

std::string ESparserError::DisplayText() const {
    // what() keeps the message given to the constructor, while this text is built from the
    // template of code_ and may be translated.
    return FillTemplate(ParserErrorText(code_), names_, values_);
}

const std::vector<errorDef>& ScriptErrorTable() {
    return kErrors;
}

namespace {
const errorDef* FindError(int code) {
    const auto it =
        std::find_if(kErrors.begin(), kErrors.end(), [code](const errorDef& e) { return e.Code == code; });
    // Linear search by Code; an unknown code gives null, and both callers below then answer an
    // empty string.
    return it == kErrors.end() ? nullptr : &*it;
}
} // namespace

std::string ErrorTemplate(int code) {
    const errorDef* e = FindError(code);
    return e ? e->Template : std::string();
}

std::string ParserErrorText(int code) {
    const errorDef* e = FindError(code);
    // The template's Term id goes to TranslateById with the English template alongside;
    // ErrorTemplate skips this step.
    return e ? TranslateById(e->Term, e->Template) : std::string();
}

std::string TokenDisplayText(const TIfScriptParser& parser) {
    const uint8_t kind = parser.CurrentKind();
    // An identifier shows its own spelling. Other kinds take the table's text, and kinds missing
    // from the table give an empty string.
    if (kind == CSTI_Identifier)
        return parser.CurrentText();
    for (const TokenText& t : kTokenTexts)
        if (t.kind == kind)
            return t.text;
    return {};
}

bool IsTokenWord(const std::string& name) {
    // The name is compared with SameText against every spelling, punctuation included: ":=" counts
    // as a token word as much as "and".
    return std::any_of(kTokenTexts.begin(), kTokenTexts.end(),
                       [&](const TokenText& t) { return SameText(name, t.text); });
}

int TokenizerErrorCode(TokenizeError kind) {
    switch (kind) {
    case TokenizeError::Comment:
        return SE_InvalidComment;
    case TokenizeError::String:
        return SE_InvalidString;
    case TokenizeError::Character:
        return SE_InvalidCharacter;
    case TokenizeError::Syntax:
        return SE_Syntax;
    // Any other tokenizer error kind falls back to SE_TokenizerOther.
    default:
        return SE_TokenizerOther;
    }
}

} // namespace korvane

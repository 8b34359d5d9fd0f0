#include "script/ScriptTokenizer.h"

#include "core/NumberText.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

constexpr std::array<std::string_view, 85> kKindNames = {
    "CSTIINT_Comment", "CSTIINT_WhiteSpace", "CSTI_EOF",          "CSTI_Identifier",  "CSTI_SemiColon",
    "CSTI_Comma",      "CSTI_Period",        "CSTI_Colon",        "CSTI_OpenRound",   "CSTI_CloseRound",
    "CSTI_OpenBlock",  "CSTI_CloseBlock",    "CSTI_Assignment",   "CSTI_Equal",       "CSTI_NotEqual",
    "CSTI_Greater",    "CSTI_GreaterEqual",  "CSTI_Less",         "CSTI_LessEqual",   "CSTI_Plus",
    "CSTI_Minus",      "CSTI_Divide",        "CSTI_Multiply",     "CSTI_Integer",     "CSTI_Real",
    "CSTI_String",     "CSTI_Char",          "CSTI_HexInt",       "CSTI_AddressOf",   "CSTI_Dereference",
    "CSTII_and",       "CSTII_array",        "CSTII_begin",       "CSTII_case",       "CSTII_const",
    "CSTII_div",       "CSTII_do",           "CSTII_downto",      "CSTII_else",       "CSTII_end",
    "CSTII_for",       "CSTII_function",     "CSTII_if",          "CSTII_in",         "CSTII_mod",
    "CSTII_not",       "CSTII_of",           "CSTII_or",          "CSTII_procedure",  "CSTII_program",
    "CSTII_repeat",    "CSTII_record",       "CSTII_set",         "CSTII_shl",        "CSTII_shr",
    "CSTII_then",      "CSTII_to",           "CSTII_type",        "CSTII_until",      "CSTII_uses",
    "CSTII_var",       "CSTII_while",        "CSTII_with",        "CSTII_xor",        "CSTII_exit",
    "CSTII_break",     "CSTII_class",        "CSTII_constructor", "CSTII_destructor", "CSTII_inherited",
    "CSTII_private",   "CSTII_public",       "CSTII_published",   "CSTII_protected",  "CSTII_property",
    "CSTII_virtual",   "CSTII_override",     "CSTII_As",          "CSTII_Is",         "CSTII_Unit",
    "CSTII_Continue",  "CSTII_Try",          "CSTII_Except",      "CSTII_Finally",    "CSTII_External",
};

struct Keyword {
    std::string_view text;
    uint8_t kind;
};
// The only keywords; every other word is an identifier to the tokenizer.
constexpr std::array<Keyword, 3> kKeywords = {{{"AND", CSTII_and}, {"NOT", CSTII_not}, {"OR", CSTII_or}}};

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct RawToken {
    uint8_t kind = CSTI_EOF;
    size_t length = 0;
    TokenizeError error = TokenizeError::None;
};

// Reads the token starting at p; the text has no NUL inside (it was cut at the first one).
RawToken ReadToken(std::string_view s, size_t p) {
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };
    const char c = at(p);
    size_t q = p + 1;
    if (c == '\0')
        return {CSTI_EOF, 0};
    if (IsBlank(c)) {
        while (IsBlank(at(q)))
            ++q;
        return {CSTIINT_WhiteSpace, q - p};
    }
    if (IsLetter(c) || c == '_') {
        while (IsLetter(at(q)) || IsDigit(at(q)) || at(q) == '_')
            ++q;
        return {CSTI_Identifier, q - p};
    }
    if (IsDigit(c)) {
        bool real = false;
        for (;;) {
            while (IsDigit(at(q)))
                ++q;
            if (real || at(q) != '.')
                break;
            real = true;
            ++q;
        }
        return {real ? uint8_t(CSTI_Real) : uint8_t(CSTI_Integer), q - p};
    }
    switch (c) {
    case '$':
        while (IsHexDigit(at(q)))
            ++q;
        return {CSTI_HexInt, q - p};
    case '\'':
        for (;; ++q) {
            const char d = at(q);
            if (d == '\0' || d == '\r' || d == '\n')
                return {CSTI_String, 0, TokenizeError::String};
            if (d == '\'')
                return {CSTI_String, q + 1 - p};
        }
    case '#':
        if (at(q) == '$') {
            ++q;
            while (IsLetter(at(q)) || IsDigit(at(q)))
                ++q;
            return {CSTI_Char, q - p};
        }
        while (IsDigit(at(q)))
            ++q;
        if (IsLetter(at(q)) || at(q) == '_')
            return {CSTI_Char, 0, TokenizeError::Character};
        return {CSTI_Char, q - p};
    case '(': {
        if (at(q) != '*')
            return {CSTI_OpenRound, 1};
        // Scanning from the opening "*" on, so "(*)" is a whole comment.
        const size_t end = s.find("*)", q);
        if (end == std::string_view::npos)
            return {CSTIINT_Comment, 0, TokenizeError::Comment};
        return {CSTIINT_Comment, end + 2 - p};
    }
    case '{': {
        const size_t end = s.find('}', q);
        if (end == std::string_view::npos)
            return {CSTIINT_Comment, 0, TokenizeError::Comment};
        return {CSTIINT_Comment, end + 1 - p};
    }
    case '/':
        if (at(q) != '/')
            return {CSTI_Divide, 1};
        while (at(q) != '\0' && at(q) != '\r' && at(q) != '\n')
            ++q;
        if (at(q) != '\0') {
            const char first = at(q++);
            if ((at(q) == '\r' || at(q) == '\n') && at(q) != first)
                ++q;
        }
        return {CSTIINT_Comment, q - p};
    case ':':
        return at(q) == '=' ? RawToken{CSTI_Assignment, 2} : RawToken{CSTI_Colon, 1};
    case '<':
        if (at(q) == '=')
            return {CSTI_LessEqual, 2};
        return at(q) == '>' ? RawToken{CSTI_NotEqual, 2} : RawToken{CSTI_Less, 1};
    case '>':
        return at(q) == '=' ? RawToken{CSTI_GreaterEqual, 2} : RawToken{CSTI_Greater, 1};
    case ')':
        return {CSTI_CloseRound, 1};
    case '*':
        return {CSTI_Multiply, 1};
    case '+':
        return {CSTI_Plus, 1};
    case ',':
        return {CSTI_Comma, 1};
    case '-':
        return {CSTI_Minus, 1};
    case '.':
        return {CSTI_Period, 1};
    case ';':
        return {CSTI_SemiColon, 1};
    case '=':
        return {CSTI_Equal, 1};
    case '@':
        return {CSTI_AddressOf, 1};
    case '[':
        return {CSTI_OpenBlock, 1};
    case ']':
        return {CSTI_CloseBlock, 1};
    case '^':
        return {CSTI_Dereference, 1};
    default:
        return {CSTI_EOF, 1, TokenizeError::Syntax};
    }
}

} // namespace

std::string_view TokenKindName(uint8_t kind) {
    return kind < kKindNames.size() ? kKindNames[kind] : "";
}

bool TIfScriptParser::Tokenize(std::string_view text, TokenizeError& errorKind, int& errorPos) {
    ClearTokens();
    text = text.substr(0, text.find('\0'));
    errorKind = TokenizeError::None;
    errorPos = 0;
    size_t p = 0;
    for (;;) {
        const RawToken raw = ReadToken(text, p);
        if (raw.error != TokenizeError::None) {
            ClearTokens();
            errorKind = raw.error;
            errorPos = static_cast<int>(p);
            return false;
        }
        if (raw.kind == CSTI_EOF)
            break;
        if (raw.kind != CSTIINT_Comment && raw.kind != CSTIINT_WhiteSpace) {
            TIFToken token{static_cast<int>(p), raw.kind, {}};
            const std::string_view body = text.substr(p, raw.length);
            if (raw.kind == CSTI_Identifier) {
                token.Text.assign(body);
                std::transform(token.Text.begin(), token.Text.end(), token.Text.begin(),
                               [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; });
                for (const Keyword& k : kKeywords)
                    if (token.Text == k.text) {
                        token.Kind = k.kind;
                        token.Text.clear();
                    }
            } else if (raw.kind >= CSTI_Integer && raw.kind <= CSTI_HexInt) {
                token.Text.assign(body);
            }
            tokens_.push_back(std::move(token));
        }
        p += raw.length;
    }
    cursor_ = 0;
    return true;
}

void TIfScriptParser::MoveNext() {
    cursor_ = cursor_ + 1 < Count() ? cursor_ + 1 : -1;
}

void TIfScriptParser::MoveBack() {
    if (cursor_ != 0)
        --cursor_;
}

void TIfScriptParser::SeekTo(int position) {
    const auto it = std::upper_bound(tokens_.begin(), tokens_.end(), position,
                                     [](int pos, const TIFToken& t) { return pos < t.Position; });
    cursor_ = static_cast<int>(it - tokens_.begin()) - 1;
}

uint8_t TIfScriptParser::CurrentKind() const {
    const TIFToken* t = Current();
    return t ? t->Kind : uint8_t(CSTI_EOF);
}

int TIfScriptParser::CurrentPos() const {
    const TIFToken* t = Current();
    return t ? t->Position : 0;
}

std::string TIfScriptParser::CurrentText() const {
    const TIFToken* t = Current();
    return t ? t->Text : std::string();
}

void TIfScriptParser::ClearTokens() {
    tokens_.clear();
    cursor_ = -1;
}

const TIFToken* TIfScriptParser::Item(int index) const {
    return index >= 0 && index < Count() ? &tokens_[static_cast<size_t>(index)] : nullptr;
}

std::string ParserIntToStr(long long value) {
    return std::to_string(value);
}

long long ParserStrToInt(std::string_view text) {
    long long value = -1;
    return TryParseInt(text, value) ? value : -1;
}

} // namespace korvane

/*
 * Splits script text into tokens and keeps a cursor over them for the parser. Tokenize reads one
 * raw token at a time with ReadToken and drops whitespace and comments. It stores each kept token
 * with its byte offset and, for identifiers and literals, its text. At the first error it clears
 * every token and reports the error kind and offset. The cursor methods then walk the list; when
 * there is no current token, CurrentKind reads CSTI_EOF, CurrentPos 0 and CurrentText empty.
 */
#include "script/ScriptTokenizer.h"

#include "core/NumberText.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

// TokenKindName relies on entry i naming the kind numbered i, so the order must follow the kind
// numbering. Tokenize relies on the kinds from CSTI_Integer to CSTI_HexInt being consecutive, a
// range that also covers Real, String and Char.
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

// Only ASCII letters count. Any other byte, such as one of a multi-byte character, ends up in
// ReadSymbol as a syntax error.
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
    // Only these four count as blanks; a form feed or a vertical tab is a syntax error.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// length is the number of characters taken from the start position; a token with an error takes
// none.
struct RawToken {
    uint8_t kind = CSTI_EOF;
    size_t length = 0;
    TokenizeError error = TokenizeError::None;
};

// The character at i, NUL past the end (the text has no NUL inside: it was cut at the first one).
char CharAt(std::string_view s, size_t i) {
    return i < s.size() ? s[i] : '\0';
}
bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
// The first position from q on whose character is not accepted.
size_t SkipWhile(std::string_view s, size_t q, bool (*accept)(char)) {
    // The loop stops at the end of the text because every predicate passed here rejects NUL, which
    // CharAt gives past the end.
    while (accept(CharAt(s, q)))
        ++q;
    return q;
}

// Digits with at most one "." among them: "1.2.3" reads as "1.2".
RawToken ReadNumber(std::string_view s, size_t p) {
    // There is no sign or exponent: "1e5" reads as the integer "1" followed by the identifier
    // "E5", and "12." is a real of three characters. In "1.2.3" the rest, ".3", becomes a period
    // and an integer.
    size_t q = SkipWhile(s, p + 1, IsDigit);
    if (CharAt(s, q) != '.')
        return {CSTI_Integer, q - p};
    q = SkipWhile(s, q + 1, IsDigit);
    return {CSTI_Real, q - p};
}

// 'text' on one line.
RawToken ReadString(std::string_view s, size_t p) {
    // A doubled quote is not an escape: "'it''s'" reads as two strings, "'it'" and "'s'". A line
    // break or the end of the text before the closing quote is a String error.
    for (size_t q = p + 1;; ++q) {
        const char d = CharAt(s, q);
        if (d == '\0' || d == '\r' || d == '\n')
            return {CSTI_String, 0, TokenizeError::String};
        if (d == '\'')
            return {CSTI_String, q + 1 - p};
    }
}

// #13 or #$0D; a letter right after the decimal digits is an error.
RawToken ReadCharCode(std::string_view s, size_t p) {
    // After "#$" any letters or digits are taken, not only hex ones, and "#$" alone is two
    // characters long. "#13" is three characters and "#" alone is one, while "#13a" and "#13_" are
    // Character errors.
    if (CharAt(s, p + 1) == '$')
        return {CSTI_Char, SkipWhile(s, p + 2, [](char c) { return IsLetter(c) || IsDigit(c); }) - p};
    const size_t q = SkipWhile(s, p + 1, IsDigit);
    if (IsLetter(CharAt(s, q)) || CharAt(s, q) == '_')
        return {CSTI_Char, 0, TokenizeError::Character};
    return {CSTI_Char, q - p};
}

// A comment from p up to the closing text, searched from q on.
RawToken ReadBlockComment(std::string_view s, size_t p, size_t q, std::string_view closing) {
    // When the closing text is missing, the rest of the text is not a comment but a Comment error
    // at p.
    const size_t end = s.find(closing, q);
    if (end == std::string_view::npos)
        return {CSTIINT_Comment, 0, TokenizeError::Comment};
    return {CSTIINT_Comment, end + closing.size() - p};
}

// "//" to the end of the line, taking its line break ("\r\n" or "\n\r" as one).
RawToken ReadLineComment(std::string_view s, size_t p) {
    // The scan starts at the second "/". The line break is part of the comment, so "\n\n" gives up
    // only its first break, and a comment at the end of the text takes no break.
    size_t q = p + 1;
    while (CharAt(s, q) != '\0' && CharAt(s, q) != '\r' && CharAt(s, q) != '\n')
        ++q;
    if (CharAt(s, q) != '\0') {
        const char first = CharAt(s, q++);
        if ((CharAt(s, q) == '\r' || CharAt(s, q) == '\n') && CharAt(s, q) != first)
            ++q;
    }
    return {CSTIINT_Comment, q - p};
}

// An operator or punctuation of one or two characters.
RawToken ReadSymbol(char c, char next) {
    // Two-character operators look only at next. A character that is not listed, such as "!", '"'
    // or "}", is a Syntax error that takes one character.
    switch (c) {
    case ':':
        return next == '=' ? RawToken{CSTI_Assignment, 2} : RawToken{CSTI_Colon, 1};
    case '<':
        if (next == '=')
            return {CSTI_LessEqual, 2};
        return next == '>' ? RawToken{CSTI_NotEqual, 2} : RawToken{CSTI_Less, 1};
    case '>':
        return next == '=' ? RawToken{CSTI_GreaterEqual, 2} : RawToken{CSTI_Greater, 1};
    case '(':
        return {CSTI_OpenRound, 1};
    case ')':
        return {CSTI_CloseRound, 1};
    case '/':
        return {CSTI_Divide, 1};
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
        // The kind is CSTI_EOF, so Tokenize must test the error before the kind; otherwise this
        // would quietly end the text.
        return {CSTI_EOF, 1, TokenizeError::Syntax};
    }
}

// Reads the token starting at p.
RawToken ReadToken(std::string_view s, size_t p) {
    // Order matters here: '(' and '/' reach ReadSymbol only when they do not open a comment.
    const char c = CharAt(s, p);
    if (c == '\0')
        return {CSTI_EOF, 0};
    if (IsBlank(c))
        return {CSTIINT_WhiteSpace, SkipWhile(s, p + 1, IsBlank) - p};
    if (IsLetter(c) || c == '_')
        return {CSTI_Identifier, SkipWhile(s, p + 1, IsWordChar) - p};
    if (IsDigit(c))
        return ReadNumber(s, p);
    switch (c) {
    // A "$" with no hex digits after it is still a hex token, one character long.
    case '$':
        return {CSTI_HexInt, SkipWhile(s, p + 1, IsHexDigit) - p};
    case '\'':
        return ReadString(s, p);
    case '#':
        return ReadCharCode(s, p);
    case '{':
        return ReadBlockComment(s, p, p + 1, "}");
    case '(':
        if (CharAt(s, p + 1) == '*') // scanning from the "*" on, so "(*)" is a whole comment
            return ReadBlockComment(s, p, p + 1, "*)");
        break;
    case '/':
        if (CharAt(s, p + 1) == '/')
            return ReadLineComment(s, p);
        break;
    }
    return ReadSymbol(c, CharAt(s, p + 1));
}

} // namespace

// A kind out of range gives an empty name.
std::string_view TokenKindName(uint8_t kind) {
    return kind < kKindNames.size() ? kKindNames[kind] : "";
}

// The text is cut at its first NUL, so nothing after one is read. E.g. "x := 'abc" fails with a
// String error at offset 5, the opening quote, and leaves no tokens.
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
            // Identifiers are upper-cased in ASCII, so "and", "And" and "AND" all become CSTII_and
            // with their text cleared, and every other name is stored upper-case.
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
                // Literals keep their exact text, quotes and "#" or "$" included; other tokens
                // keep no text.
                token.Text.assign(body);
            }
            tokens_.push_back(std::move(token));
        }
        p += raw.length;
    }
    // On success the cursor is at index 0, the first token when there is one.
    cursor_ = 0;
    return true;
}

void TIfScriptParser::MoveNext() {
    // Past the last token the cursor becomes -1, and from -1 it goes to the first token again;
    // ParseStatements avoids that wrap at the end.
    cursor_ = cursor_ + 1 < Count() ? cursor_ + 1 : -1;
}

void TIfScriptParser::MoveBack() {
    // The cursor does not move back from the first token.
    if (cursor_ != 0)
        --cursor_;
}

void TIfScriptParser::SeekTo(int position) {
    // Tokens are stored in text order, so their positions ascend, and a binary search finds the
    // last token starting at or before the position. With tokens at 0, 2 and 5, SeekTo(3) lands on
    // the token at 2, while a position before the first token gives -1.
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
    // Leaves no current token.
    cursor_ = -1;
}

const TIFToken* TIfScriptParser::Item(int index) const {
    // An index out of range gives nullptr rather than failing.
    return index >= 0 && index < Count() ? &tokens_[static_cast<size_t>(index)] : nullptr;
}

std::string ParserIntToStr(long long value) {
    return std::to_string(value);
}

long long ParserStrToInt(std::string_view text) {
    // Returns -1 both for text that does not parse and for the text "-1".
    long long value = -1;
    return TryParseInt(text, value) ? value : -1;
}

} // namespace korvane

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Token kinds of the script language. The numbers are the positions in the language's 85-name
// kind table (TokenKindName) and are seen by the script editor, so they never change.
enum TIFTokenKind : uint8_t {
    CSTIINT_Comment = 0,
    CSTIINT_WhiteSpace = 1,
    CSTI_EOF = 2,
    CSTI_Identifier = 3,
    CSTI_SemiColon = 4,
    CSTI_Comma = 5,
    CSTI_Period = 6,
    CSTI_Colon = 7,
    CSTI_OpenRound = 8,
    CSTI_CloseRound = 9,
    CSTI_OpenBlock = 10,
    CSTI_CloseBlock = 11,
    CSTI_Assignment = 12,
    CSTI_Equal = 13,
    CSTI_NotEqual = 14,
    CSTI_Greater = 15,
    CSTI_GreaterEqual = 16,
    CSTI_Less = 17,
    CSTI_LessEqual = 18,
    CSTI_Plus = 19,
    CSTI_Minus = 20,
    CSTI_Divide = 21,
    CSTI_Multiply = 22,
    CSTI_Integer = 23,
    CSTI_Real = 24,
    CSTI_String = 25,
    CSTI_Char = 26,
    CSTI_HexInt = 27,
    CSTI_AddressOf = 28,
    CSTI_Dereference = 29,
    CSTII_and = 30,
    CSTII_div = 35,
    CSTII_if = 42,
    CSTII_mod = 44,
    CSTII_not = 45,
    CSTII_or = 47,
    CSTII_var = 60,
    CSTII_External = 84,
};

// ";", ",", ".", ":", brackets and ":=": tokens that only stand between operands and statements.
inline bool IsSeparatorKind(uint8_t kind) {
    return kind >= CSTI_SemiColon && kind <= CSTI_Assignment;
}

// Name of a kind in the 85-name table; empty outside it.
std::string_view TokenKindName(uint8_t kind);

// One token: 0-based offset of its first character, kind, and text (identifiers in upper case;
// numbers, strings, chars and hex kept as written; every other kind empty).
struct TIFToken {
    int Position = 0;
    uint8_t Kind = CSTI_EOF;
    std::string Text;
};

// Tokenizer errors reported by Tokenize.
enum class TokenizeError : int { None = 0, Comment = 1, String = 2, Character = 3, Syntax = 4 };

// Cuts a script into tokens in one pass and keeps them with a cursor; the parsers only move the
// cursor and read the current token. One owner, one thread; raises nothing.
class TIfScriptParser {
public:
    // Empties the list and tokenizes the text up to its first NUL. On success the cursor stands
    // on the first token; on failure the list is empty and the kind and start position of the
    // failing token are reported.
    bool Tokenize(std::string_view text, TokenizeError& errorKind, int& errorPos);

    void MoveNext();
    void MoveBack();
    // Cursor on the last token at or before the position (-1 when there is none).
    void SeekTo(int position);

    uint8_t CurrentKind() const; // CSTI_EOF without a current token
    int CurrentPos() const;      // 0 without a current token
    std::string CurrentText() const;
    int CurrentIndex() const { return cursor_; }

    void ClearTokens();
    int Count() const { return static_cast<int>(tokens_.size()); }
    // The token at an index, nullptr outside the list.
    const TIFToken* Item(int index) const;

private:
    const TIFToken* Current() const { return Item(cursor_); }

    std::vector<TIFToken> tokens_;
    int cursor_ = -1;
};

// Decimal text of an integer, and the reverse: -1 when the text is not an integer.
std::string ParserIntToStr(long long value);
long long ParserStrToInt(std::string_view text);

} // namespace korvane

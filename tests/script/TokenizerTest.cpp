/*
 * Tests the script tokenizer, which cuts text into items that each carry a kind number, a text and
 * a character position. Names are upper-cased, while quoted strings keep their case. Comments and
 * whitespace produce no items. A failed Tokenize reports an error kind and offset and leaves the
 * list empty. The tests also walk the items with the cursor methods and check the kind-name and
 * integer-text helpers.
 */
#include "script/ScriptTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;

namespace {

// Pairs a kind with a text so that a whole token list can be compared in one EXPECT_EQ; the
// defaulted operator compares both fields.
struct Tok {
    int kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

// Copies every item out after tokenizing. A failed Tokenize is only a non-fatal failure naming the
// input, so the copy still runs over whatever Count reports.
std::vector<Tok> Tokens(const std::string& text) {
    TIfScriptParser p;
    TokenizeError kind;
    int pos;
    EXPECT_TRUE(p.Tokenize(text, kind, pos)) << text;
    std::vector<Tok> out;
    for (int i = 0; i < p.Count(); ++i)
        out.push_back({p.Item(i)->Kind, p.Item(i)->Text});
    return out;
}

} // namespace

TEST(ScriptTokenizer, CutsTextIntoKindsAndTexts) {
    struct Case {
        std::string text;
        std::vector<Tok> tokens;
    };
    // In these cases a doubled quote splits into two string tokens ("'it''s'" gives 'it' and 's').
    // A second dot ends a number ("1.5.2" gives 1.5, a dot and 2). An exponent is not read ("1e5"
    // gives 1 and the name E5). "(*)" is a whole comment. An embedded NUL ends the text.
    const std::vector<Case> cases = {
        {"a:=b", {{3, "A"}, {12, ""}, {3, "B"}}},
        {"a : = b", {{3, "A"}, {7, ""}, {13, ""}, {3, "B"}}},
        {"Close and not Open or x", {{3, "CLOSE"}, {30, ""}, {45, ""}, {3, "OPEN"}, {47, ""}, {3, "X"}}},
        {"1.5.2", {{24, "1.5"}, {6, ""}, {23, "2"}}},
        {"12. 1e5", {{24, "12."}, {23, "1"}, {3, "E5"}}},
        {"'it''s'", {{25, "'it'"}, {25, "'s'"}}},
        {"#13 #$0D $1aF $", {{26, "#13"}, {26, "#$0D"}, {27, "$1aF"}, {27, "$"}}},
        {"div mod if var xor", {{3, "DIV"}, {3, "MOD"}, {3, "IF"}, {3, "VAR"}, {3, "XOR"}}},
        {"x // note", {{3, "X"}}},
        {"x // note\r\ny", {{3, "X"}, {3, "Y"}}},
        {"a(*)b (* c *)d{e}f", {{3, "A"}, {3, "B"}, {3, "D"}, {3, "F"}}},
        {"<><=>=< >:;,.()[]+-*/=@^", {{14, ""}, {18, ""}, {16, ""}, {17, ""}, {15, ""}, {7, ""},  {4, ""},
                                      {5, ""},  {6, ""},  {8, ""},  {9, ""},  {10, ""}, {11, ""}, {19, ""},
                                      {20, ""}, {22, ""}, {21, ""}, {13, ""}, {28, ""}, {29, ""}}},
        {"", {}},
        {" { only comments } // and more", {}},
        {std::string("a\0b", 3), {{3, "A"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// Positions are zero-based offsets of each item's first character: "ab" at 0, ":=" at 3, "'x'" at
// 6 and ";" at 10.
TEST(ScriptTokenizer, RecordsPositions) {
    TIfScriptParser p;
    TokenizeError kind;
    int pos;
    ASSERT_TRUE(p.Tokenize("ab := 'x' ;", kind, pos));
    std::vector<int> positions;
    for (int i = 0; i < p.Count(); ++i)
        positions.push_back(p.Item(i)->Position);
    EXPECT_EQ(positions, (std::vector<int>{0, 3, 6, 10}));
}

// Each case first tokenizes "a b", so a Count of zero shows that the failure cleared the earlier
// items. pos starts at -5 so that an unset value would show. An unclosed comment or string reports
// its opening offset, as 2 for "x (* open" and 5 for the quote in "a := 'abc".
TEST(ScriptTokenizer, FailsWithKindAndPositionAndEmptiesTheList) {
    struct Case {
        std::string text;
        TokenizeError kind;
        int pos;
    };
    const std::vector<Case> cases = {
        {"{ open", TokenizeError::Comment, 0},      {"x (* open", TokenizeError::Comment, 2},
        {"a := 'abc\nb", TokenizeError::String, 5}, {"'abc", TokenizeError::String, 0},
        {"#13x", TokenizeError::Character, 0},      {"#1_", TokenizeError::Character, 0},
        {"a !", TokenizeError::Syntax, 2},          {"\xC3\xA9", TokenizeError::Syntax, 0},
        {"x := \"y\"", TokenizeError::Syntax, 5},   {"}", TokenizeError::Syntax, 0},
    };
    for (const Case& c : cases) {
        TIfScriptParser p;
        TokenizeError kind;
        int pos = -5;
        ASSERT_TRUE(p.Tokenize("a b", kind, pos));
        EXPECT_FALSE(p.Tokenize(c.text, kind, pos)) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
        EXPECT_EQ(p.Count(), 0) << c.text;
        EXPECT_EQ(p.CurrentKind(), CSTI_EOF);
    }
}

// MoveBack from the first item stays at index 0. Moving past the last item gives the EOF kind with
// position 0 and empty text. SeekTo(3) lands on "+", which starts at 2. SeekTo(100) gives the last
// item, and SeekTo(-1) gives index -1.
TEST(ScriptTokenizer, CursorMovesAndSeeksByPosition) {
    TIfScriptParser p;
    TokenizeError kind;
    int pos;
    ASSERT_TRUE(p.Tokenize("a + bb", kind, pos)); // positions 0, 2, 4
    EXPECT_EQ(p.CurrentText(), "A");
    p.MoveBack();
    EXPECT_EQ(p.CurrentIndex(), 0);
    p.MoveNext();
    p.MoveNext();
    EXPECT_EQ(p.CurrentText(), "BB");
    EXPECT_EQ(p.CurrentPos(), 4);
    p.MoveNext();
    EXPECT_EQ(p.CurrentKind(), CSTI_EOF);
    EXPECT_EQ(p.CurrentPos(), 0);
    EXPECT_EQ(p.CurrentText(), "");
    p.SeekTo(3);
    EXPECT_EQ(p.CurrentKind(), CSTI_Plus);
    p.SeekTo(100);
    EXPECT_EQ(p.CurrentText(), "BB");
    p.SeekTo(-1);
    EXPECT_EQ(p.CurrentIndex(), -1);

    ASSERT_TRUE(p.Tokenize("  ", kind, pos));
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.CurrentKind(), CSTI_EOF);
}

// A kind number with no name, such as 85, gives an empty name. ParserStrToInt returns -1 for any
// text that is not all digits, including the empty string.
TEST(ScriptTokenizer, KindNamesAndIntegerTexts) {
    EXPECT_EQ(TokenKindName(CSTII_External), "CSTII_External");
    EXPECT_EQ(TokenKindName(CSTII_mod), "CSTII_mod");
    EXPECT_EQ(TokenKindName(85), "");
    EXPECT_EQ(ParserIntToStr(-42), "-42");
    EXPECT_EQ(ParserStrToInt("17"), 17);
    EXPECT_EQ(ParserStrToInt("1x"), -1);
    EXPECT_EQ(ParserStrToInt(""), -1);
}

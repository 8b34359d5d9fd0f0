#include "script/ScriptErrors.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ScriptErrors, TemplatesFilledFromCarriedValues) {
    EXPECT_EQ(ESparserError(14, {"FOO"}, {"name"}, 3, "Undeclared identifier FOO").DisplayText(),
              "Undeclared identifier FOO");
    EXPECT_EQ(ESparserError(22, {"MyInd", "Undeclared identifier X"}, {"FNAME", "MSG"}, 0, "").DisplayText(),
              "Error in user function named MyInd with message: Undeclared identifier X");
    EXPECT_EQ(ESparserError(27, {"mov"}, {"name"}, 0, "").DisplayText(),
              "No override version of \"mov\" function");
    EXPECT_EQ(ESparserError(12, {"B"}, {"token"}, 0, "").DisplayText(),
              "Bad parameters B  in function: %Unknown var-name%");

    EXPECT_EQ(ParserErrorText(15), "");
    EXPECT_EQ(ParserErrorText(99), "");
    EXPECT_EQ(ParserErrorText(8), "Numeric expression expected but  \"not\" found !");
    EXPECT_EQ(ScriptErrorTable().size(), 27u);

    const ESparserError e(7, {}, {}, 12, "Error in parsing text code = 4");
    EXPECT_EQ(e.Code(), 7);
    EXPECT_EQ(e.Position(), 12);
    EXPECT_STREQ(e.what(), "Error in parsing text code = 4");
    const ESparserError copy(e);
    EXPECT_EQ(copy.Position(), 12);
}

TEST(ScriptErrors, TokenWordsAndDisplayTexts) {
    EXPECT_TRUE(IsTokenWord("Div"));
    EXPECT_TRUE(IsTokenWord(":="));
    EXPECT_FALSE(IsTokenWord("xor"));

    TIfScriptParser p;
    TokenizeError kind;
    int pos;
    ASSERT_TRUE(p.Tokenize("abc and # <>", kind, pos));
    EXPECT_EQ(TokenDisplayText(p), "ABC");
    p.MoveNext();
    EXPECT_EQ(TokenDisplayText(p), "and");
    p.MoveNext();
    EXPECT_EQ(TokenDisplayText(p), ""); // a char token has no fixed text
    p.MoveNext();
    EXPECT_EQ(TokenDisplayText(p), "<>");

    EXPECT_EQ(TokenizerErrorCode(TokenizeError::Comment), 4);
    EXPECT_EQ(TokenizerErrorCode(TokenizeError::Syntax), 7);
    EXPECT_EQ(TokenizerErrorCode(TokenizeError::None), 3);
}

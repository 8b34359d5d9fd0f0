// The script highlighter's tokens, line by line, with the brace-comment range carried over.
#include "alerts/ExprHighlighter.h"
#include "script/BuiltinCatalogue.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"

#include <gtest/gtest.h>

#include <utility>

using namespace korvane;

namespace {

using TTokenList = std::vector<std::pair<int, std::string>>;

// Every token of the lines, as (kind, text), the range running on from line to line.
TTokenList ScanLines(TExprHighlighter& h, const std::vector<std::string>& lines) {
    // ResetRange clears any brace comment left open by an earlier call; within the call the range
    // is kept, so a comment opened on one line carries into the next.
    TTokenList out;
    h.ResetRange();
    for (size_t i = 0; i < lines.size(); ++i)
        for (h.SetLine(lines[i], static_cast<int>(i)); !h.AtEndOfLine(); h.Next())
            out.emplace_back(h.TokenKind(), std::string(h.Token()));
    return out;
}

} // namespace

TEST(ExprHighlighter, ScansTokensOfEveryKind) {
    std::string futureWord;
    // Looks for a reserved word that has no builtin function of that name, which scans as a word
    // for future use; the assert keeps that case in the table meaningful.
    for (const std::string& w : ReservedWords())
        if (!BuiltinFunctions().FindFunction(w)) {
            futureWord = w;
            break;
        }
    ASSERT_FALSE(futureWord.empty());
    TSignal definition;
    definition.Outputs->AddOutput("").VarName = "Out";
    auto parameter = std::make_unique<TIntegerSP>();
    parameter->Name = "out"; // an output of the same name wins
    definition.Parameters.Add(std::move(parameter));
    // OUT and period below match Out and Period despite case, so names are looked up without
    // regard to case.
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "Period";
    definition.Parameters.Add(std::move(period));

    struct Case {
        std::vector<std::string> lines;
        TTokenList tokens;
    };
    // Among the cases: a lone slash and a leading minus are plain text, a doubled quote ends one
    // string and starts another, a non-ASCII letter splits the word around it, and a brace comment
    // yields one comment token per line.
    const Case cases[] = {
        {{"x // note"}, {{tkText, "x"}, {tkSpace, " "}, {tkComment, "// note"}}},
        {{"a/b"}, {{tkText, "a"}, {tkText, "/"}, {tkText, "b"}}},
        {{"-1"}, {{tkText, "-"}, {tkNumber, "1"}}},
        {{"1.5E3+2"}, {{tkNumber, "1.5E3"}, {tkText, "+"}, {tkNumber, "2"}}},
        {{"{ a", "b } c"}, {{tkComment, "{ a"}, {tkComment, "b }"}, {tkSpace, " "}, {tkText, "c"}}},
        {{"{ a", "", "b"}, {{tkComment, "{ a"}, {tkComment, "b"}}}, // an empty line keeps it open
        {{"Null NULL p"},
         {{tkIdentifier, "Null"},
          {tkSpace, " "},
          {tkIdentifier, "NULL"},
          {tkSpace, " "},
          {tkIdentifier, "p"}}},
        {{"mov PI"}, {{tkIdentifier, "mov"}, {tkSpace, " "}, {tkIdentifier, "PI"}}},
        {{"OUT period"}, {{tkOutputVar, "OUT"}, {tkSpace, " "}, {tkInputVar, "period"}}},
        {{futureWord}, {{tkFutureWord, futureWord}}},
        {{"'it''s'"}, {{tkString, "'it'"}, {tkString, "'s'"}}},
        {{"'open", "x"}, {{tkString, "'open"}, {tkText, "x"}}}, // strings never span lines
        {{"ab\xC3\xA9z"}, {{tkText, "ab"}, {tkText, "\xC3\xA9"}, {tkText, "z"}}},
        {{"\t a\r\n"}, {{tkSpace, "\t "}, {tkText, "a"}, {tkSpace, "\r\n"}}},
    };
    // One highlighter serves every case, which is why ScanLines resets the range first.
    TExprHighlighter h;
    h.SetDefinition(&definition);
    for (const Case& c : cases)
        EXPECT_EQ(ScanLines(h, c.lines), c.tokens) << c.lines.front();

    // Without a definition names of parameters and outputs are plain text.
    h.SetDefinition(nullptr);
    EXPECT_EQ(ScanLines(h, {"Out"}), (TTokenList{{tkText, "Out"}}));
}

// After a line ends inside a brace comment, Range is 1. SetLine on the next line starts in comment
// mode, and its first token already runs through the closing brace, so Range is back to 0 before
// Next is called.
TEST(ExprHighlighter, CarriesTheBraceRangeAndGivesEachKindItsAttribute) {
    TExprHighlighter h;
    h.SetLine("a { open", 0);
    while (!h.AtEndOfLine())
        h.Next();
    EXPECT_EQ(h.Range(), 1);
    h.SetLine("x } y", 1);
    EXPECT_EQ(h.TokenKind(), tkComment);
    EXPECT_EQ(h.Range(), 0);

    // Each token kind maps to its own attribute, identified here by the attribute's display name.
    const std::vector<std::pair<int, std::string>> looks = {
        {tkComment, "Comment"},
        {tkText, "Text"},
        {tkNumber, "Number"},
        {tkSpace, "Space"},
        {tkString, "String"},
        {tkIdentifier, "Identifier"},
        {tkFutureWord, "Future use identifier"},
        {tkOutputVar, "Output variable"},
        {tkInputVar, "Input variable"},
    };
    for (const auto& [kind, name] : looks)
        EXPECT_EQ(h.Attributes()[static_cast<size_t>(TExprHighlighter::AttributeOfKind(kind))].Name, name);
    // The end of a line has no attribute, which is returned as -1.
    EXPECT_EQ(TExprHighlighter::AttributeOfKind(tkEndOfLine), -1);
    const THighlighterAttribute& future = h.Attributes()[TExprHighlighter::aFuture];
    EXPECT_EQ(future.Foreground, 0x0000FF);
    EXPECT_EQ(future.Style, fsBold);
    EXPECT_EQ(h.Attributes()[TExprHighlighter::aComment].Style, fsItalic);
    // DefaultAttribute(2) is the reserved-word attribute, and index 6 has none.
    EXPECT_EQ(h.DefaultAttribute(2)->Name, "Reserved Word");
    EXPECT_EQ(h.DefaultAttribute(6), nullptr);
    // é counts as an identifier character, while ÷, from the same Latin-1 block, does not.
    EXPECT_TRUE(TExprHighlighter::IsIdentChar(U'\u00E9'));
    EXPECT_FALSE(TExprHighlighter::IsIdentChar(U'\u00F7'));
}

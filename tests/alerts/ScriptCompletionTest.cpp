// What the script editor offers to complete: the script's tokens, the variables assigned before
// the caret, the catalogue's functions and how a parameter list reads.
#include "alerts/ScriptCompletion.h"
#include "alerts/ScriptCallHint.h"
#include "platform/TextCase.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"
#include "script/ScriptTokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// Keeps the names of the items that are, or are not, functions, in the items' order.
std::vector<std::string> CompletionNames(const std::vector<TCompletionItem>& items, bool functions) {
    std::vector<std::string> names;
    for (const TCompletionItem& item : items)
        if (item.Function == functions)
            names.push_back(item.Name);
    return names;
}

} // namespace

TEST(ScriptCompletion, TokensKeepTheTypedCaseAndGoOnAfterALexicalErrorsLine) {
    const std::string script = "fastAvg := mov(C, 5, E);\r\nbad := \"oops\" + 1;\r\nlast_one := 2";
    TScriptTokens scriptTokens;
    const std::vector<TTokenRec>& tokens = scriptTokens.Tokenize(script);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].Text, "fastAvg");
    EXPECT_EQ(tokens[0].Kind, CSTI_Identifier);
    EXPECT_EQ(tokens[1].Kind, CSTI_Assignment);
    // Start is a 0-based byte offset: "fastAvg" fills 0 to 6, a space is at 7, and ":=" begins at
    // 8.
    EXPECT_EQ(tokens[1].Start, 8);
    // The double quote is no token of the language: "bad :=" stays, the rest of its line goes.
    const auto bad =
        std::find_if(tokens.begin(), tokens.end(), [](const TTokenRec& t) { return t.Text == "bad"; });
    ASSERT_NE(bad, tokens.end());
    // The first line is 24 bytes and "\r\n" counts as two, so "bad" starts at 26.
    EXPECT_EQ(bad->Start, 26);
    EXPECT_EQ((bad + 1)->Kind, CSTI_Assignment);
    // After bad's ":=", the next token is "last_one", because the rest of that line is dropped.
    EXPECT_EQ((bad + 2)->Text, "last_one");
    EXPECT_EQ((bad + 2)->Start, static_cast<int>(script.find("last_one")));
    EXPECT_EQ(tokens.back().Kind, CSTI_EOF);
    // The end token's Start is one past the script's length, so an empty script gives 1.
    EXPECT_EQ(tokens.back().Start, static_cast<int>(script.size()) + 1);
    // Nothing but an end token for an empty script.
    const std::vector<TTokenRec>& none = scriptTokens.Tokenize("");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].Start, 1);
}

TEST(ScriptCompletion, VariablesAreThePricesAndTheNamesAssignedBeforeTheCaret) {
    const std::string script = "Fast := mov(C, 5, E);\r\nslow := mov(C, 20, E);\r\nFAST := fast + 1;\r\n"
                               "\r\nlater := slow;";
    // The caret goes on the blank line, after the third assignment and before "later".
    const int caret = static_cast<int>(script.find("\r\n\r\n")) + 2; // on the blank line
    TScriptTokens tokens;
    const std::vector<std::string> names = CollectVariables(tokens.Tokenize(script), caret);
    // The fixed price names C, Close, H, High, L, Low, O, Open are always there. Fast, fast and
    // FAST count once as "Fast", and "later" comes after the caret.
    const std::vector<std::string> expected = {"C", "Close", "Fast", "H",    "High",
                                               "L", "Low",   "O",    "Open", "slow"};
    EXPECT_EQ(names, expected) << "sorted ignoring case, the first spelling kept, none after the caret";
    // With the caret at the end, "later" adds an eleventh name.
    EXPECT_EQ(CollectVariables(tokens.Tokens(), static_cast<int>(script.size())).size(), 11u);
}

TEST(ScriptCompletion, LeftOfAnAssignmentOnlyVariablesElseFunctionsToo) {
    RegisterBuiltinFunctions();
    const std::string script = "avg := mov(C, 5, E);\r\n\r\nnewName := 1;";
    struct Case {
        int caret;
        bool functions;
    } const cases[] = {
        {static_cast<int>(script.find("\r\n\r\n")) + 2, true}, // the blank line
        {static_cast<int>(script.find("newName")) + 3, false}, // inside the name left of ":="
        {static_cast<int>(script.find(":= 1")) + 3, true},     // right of it
        {static_cast<int>(script.find("mov")) + 1, true},
    };
    TScriptTokens tokens;
    for (const Case& c : cases) {
        const std::vector<TCompletionItem> items =
            CodeCompletionItems(tokens, script, c.caret, FunctionCatalogue());
        EXPECT_EQ(!CompletionNames(items, true).empty(), c.functions) << c.caret;
        // "avg" sorts first without regard to case, ahead of C, in every case, including a caret
        // in the statement that assigns it.
        EXPECT_EQ(CompletionNames(items, false).front(), "avg") << c.caret;
    }
}

TEST(ScriptCompletion, FunctionsAreTheCatalogueWithoutTheUsersIndicatorsSortedWithTheirParameters) {
    RegisterBuiltinFunctions();
    TFuncCategories catalogue;
    // Functions from the Math and Indicators categories are offered; the "User's Indicators"
    // category is left out.
    catalogue.AddCategory("Math").AddFunction("sum", "sum( A, B )", "\"DATA ARRAY\",\"PERIODS\"", "", 2);
    catalogue.AddCategory("Indicators").AddFunction("Mov", "Mov( A )", "\"A\"", "", 1);
    catalogue.GetCategory("Math")->AddFunction("abs", "abs( A )", "?", "", 1);
    catalogue.AddCategory("User's Indicators").AddFunction("MyInd", "MyInd(x : NUMBER)", "?", "", 1);
    TScriptTokens tokens;
    const std::vector<TCompletionItem> items = CodeCompletionItems(tokens, "", 0, catalogue);
    const std::vector<std::string> functions = CompletionNames(items, true);
    // Sorted without regard to case: abs, Mov, sum.
    EXPECT_EQ(functions, (std::vector<std::string>{"abs", "Mov", "sum"}));
    // Functions follow the variables, so the last item is sum, and its quoted parameter names
    // become a parenthesised list.
    EXPECT_EQ(items.back().Params, "(DATA ARRAY, PERIODS)");
    // The third item from the end is abs.
    EXPECT_EQ(items[items.size() - 3].Params, "") << "\"?\": no names known";
    // The shipped catalogue: every category's entries but the user's indicators.
    const std::vector<const TFuncItem*> shipped = CollectFunctions(FunctionCatalogue());
    EXPECT_TRUE(std::is_sorted(shipped.begin(), shipped.end(), [](const TFuncItem* a, const TFuncItem* b) {
        return CompareText(a->Name, b->Name) < 0;
    }));
    EXPECT_TRUE(
        std::any_of(shipped.begin(), shipped.end(), [](const TFuncItem* f) { return f->Name == "mov"; }));
}

TEST(ScriptCompletion, ParameterListsReadWithoutQuotesAndHintsMarkTheCurrentArgument) {
    struct Case {
        const char* paramsText;
        const char* formatted;
    } const cases[] = {
        {"\"DATA ARRAY\",\"PERIODS\",\"METHOD\"", "(DATA ARRAY, PERIODS, METHOD)"},
        {" \t\"A, B\", C", "(A, B, C)"},
        {"\"X\",,\"Y\"", "(X, , Y)"},
        {"", ""},
        {"?", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatParamsText(c.paramsText), c.formatted) << c.paramsText;

    // The index is 0-based, so 1 marks PERIODS. The hint text has no parentheses, and "DATA ARRAY,
    // " is 12 characters, so the highlight runs from 12 to 19.
    const TParameterHint second = ParameterHint("\"DATA ARRAY\",\"PERIODS\",\"METHOD\"", 1);
    EXPECT_EQ(second.Text, "DATA ARRAY, PERIODS, METHOD");
    EXPECT_EQ(second.Text.substr(second.HighlightStart, second.HighlightEnd - second.HighlightStart),
              "PERIODS");
    // An index past the last parameter gives an empty highlight.
    const TParameterHint past = ParameterHint("\"A\"", 3);
    EXPECT_EQ(past.HighlightStart, past.HighlightEnd);
    // With no parameters, the hint is a fixed text.
    EXPECT_EQ(ParameterHint("", 0).Text, "* No parameters expected *");
}

#include "script/ExprTree.h"
#include "script/BuiltinCatalogue.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korvane;

namespace {

void Dummy(TargSet&, TScriptValue& result) {
    result = DefinedValue(0);
}

// The catalogue's "current" and "prev" plus the test's own functions, in the given order.
std::unique_ptr<TVarSet> Functions(const std::vector<std::pair<const char*, std::vector<TpKinds>>>& extra) {
    auto table = std::make_unique<TVarSet>();
    for (const auto& [name, kinds] : std::vector<std::pair<const char*, std::vector<TpKinds>>>{
             {"current", {_pKindVector}}, {"prev", {}}, {"prev", {_pKindSimple}}})
        table->AddFunction(name, kinds, false).Assign(*BuiltinFunctions().FindOverload(name, kinds));
    for (const auto& [name, kinds] : extra)
        table->AddFunction(name, kinds, false).Callback = Dummy;
    return table;
}

// A compact picture of a tree: chains as kind(operands), operators before their operand.
std::string Describe(const TExprNode& n) {
    static const char* ops[] = {"",    "not ", "-",  "+", "-",  "/", "*", "and ",
                                "or ", "=",    "<>", ">", ">=", "<", "<="};
    std::ostringstream out;
    out << ops[n.Operator];
    switch (n.Kind) {
    case nkNumber:
        out << n.Literal.Value;
        break;
    case nkConstant:
        out << static_cast<const TVarExprNode&>(n).Constant->Name;
        break;
    case nkDataArray:
        out << "@" << static_cast<const TDPExprNode&>(n).Array->Name;
        break;
    case nkString:
        out << "'" << static_cast<const TStringConstExprNode&>(n).Text << "'";
        break;
    case nkStatementVar: {
        const auto& v = static_cast<const TmountVarExprNode&>(n);
        out << (v.Unresolved ? "?" : "^") << v.Name;
        break;
    }
    default: {
        static const char* names[] = {"unary", "rel", "add", "mul", "", "", "", "", "", "", "or", "and"};
        out << (n.Kind == nkCall ? static_cast<const TFExprNode&>(n).Function->Name : names[n.Kind]) << "(";
        for (int i = 0; i < n.ChildCount(); ++i)
            out << (i ? " " : "") << Describe(n.Child(i));
        out << ")";
    }
    }
    return out.str();
}

struct Fixture {
    std::unique_ptr<TVarSet> functions = Functions({{"f", {_pKindSimple}},
                                                    {"f", {_pKindString}},
                                                    {"g", {_pKindVector, _pKindSimple}},
                                                    {"h", {_pKindSimple, _pKindSimple}}});
    std::unique_ptr<TExprTree> tree = TExprTree::CreateStandalone(functions.get());
    TstreamPointDataBrowser close;
    Fixture() { tree->DataArrays->AddDataArray("CLOSE", &close); }

    std::string Parse(const std::string& text) {
        tree->SetText(text);
        tree->Parse(true);
        return Describe(*tree->Root());
    }
    ESparserError Fail(const std::string& text) {
        try {
            tree->SetText(text);
            tree->Parse(true);
        } catch (const ESparserError& e) {
            EXPECT_EQ(tree->Root(), nullptr);
            return e;
        }
        ADD_FAILURE() << "no error for " << text;
        return ESparserError(-1, {}, {}, -1, "");
    }
};

} // namespace

TEST(ExprTree, GrammarBuildsChainsByPrecedence) {
    Fixture fx;
    struct Case {
        const char* text;
        const char* tree;
    };
    const Case cases[] = {
        {"1 + 2 * 3", "add(1 +mul(2 *3))"},
        {"a - b - c", "add(?A -?B -?C)"},
        {"(a)", "?A"},
        {"-5", "unary(-5)"},
        {"+5", "5"},
        {"- -x", "unary(-unary(-?X))"},
        {"not a > b", "rel(unary(not ?A) >?B)"},
        {"x and y or z", "or(and(?X and ?Y) or ?Z)"},
        {"1 < 2 < 3", "rel(1 <2 <3)"},
        {"(1 + 2) * 3", "mul(add(1 +2) *3)"},
        {"a <> b = c", "rel(?A <>?B =?C)"},
        {"CLOSE", "current(@CLOSE)"},
        {"g(CLOSE, CLOSE)", "g(@CLOSE current(@CLOSE))"},
        {"g(CLOSE + 1, 2)", "g(add(current(@CLOSE) +1) 2)"},
        {"f('x') + f(1)", "add(f('x') +f(1))"},
        {"f('')", "f('')"},
        {"NULL + 1.5", "add(NULL +1.5)"},
        {"f(a", "f(?A)"},
        {"prev + prev(0)", "add(prev() +prev(0))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx.Parse(c.text), c.tree) << c.text;

    fx.Parse("a - b - c");
    const TExprNode& chain = *fx.tree->Root();
    EXPECT_EQ(chain.Kind, 2);
    EXPECT_EQ(chain.Child(0).Operator, 0);
    EXPECT_EQ(chain.Child(1).Operator, 4);
    EXPECT_EQ(chain.Child(2).Operator, 4);
    EXPECT_EQ(chain.Child(1).Parent, &chain);
}

TEST(ExprTree, CallsPickOverloadsAndGiveHistories) {
    Fixture fx;
    fx.Parse("f('x')");
    EXPECT_EQ(static_cast<TFExprNode*>(fx.tree->Root())->Function->ArgKinds[0], _pKindString);
    fx.Parse("f(1)");
    EXPECT_EQ(static_cast<TFExprNode*>(fx.tree->Root())->Function->ArgKinds[0], _pKindSimple);

    // A vector argument keeps a history; a bare data array is its own history.
    fx.Parse("g(1 + 2, 3)");
    const TExprNode& call = *fx.tree->Root();
    EXPECT_NE(call.Child(0).History(), nullptr);
    EXPECT_EQ(call.Child(0).ArgKind, _pKindVector);
    EXPECT_EQ(call.Child(1).History(), nullptr);
    fx.Parse("g(later, 3)");
    const auto& forward = static_cast<const TmountVarExprNode&>(fx.tree->Root()->Child(0));
    EXPECT_TRUE(forward.Unresolved);
    ASSERT_EQ(forward.Waiting.size(), 1u);

    // The vector overload registered first takes a plain value too.
    auto table = Functions({{"f", {_pKindVector}}, {"f", {_pKindString}}});
    auto tree = TExprTree::CreateStandalone(table.get());
    tree->SetText("f(1)");
    tree->Parse(true);
    EXPECT_EQ(static_cast<TFExprNode*>(tree->Root())->Function->ArgKinds[0], _pKindVector);

    // The statement's own name reads its previous value; the cursor stops after the expression.
    fx.tree->StatementName = "X";
    EXPECT_EQ(fx.Parse("x + 1; y"), "add(prev() +1)");
    EXPECT_EQ(fx.tree->Tokenizer().CurrentKind(), CSTI_SemiColon);
}

TEST(ExprTree, ErrorsCarryCodePositionAndNames) {
    Fixture fx;
    struct Case {
        const char* text;
        int code;
        int position;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"$10", 14, 0, {"$"}}, {"'abc' + 1", 14, 0, {""}},    {"1 + and", 14, 4, {"and"}},
        {"", 14, 0, {""}},     {"f(a b)", 12, 4, {"B", "F"}}, {"f('a' + 1)", 12, 6, {"+", "F"}},
        {"(1 + 2", 10, 0, {}}, {"h(1)", 27, 0, {"H"}},        {"f(1, 2)", 27, 0, {"F"}},
        {"1 + {x", 4, 4, {}},  {"x := 'y", 5, 5, {}},
    };
    for (const Case& c : cases) {
        const ESparserError e = fx.Fail(c.text);
        EXPECT_EQ(e.Code(), c.code) << c.text;
        EXPECT_EQ(e.Position(), c.position) << c.text;
        EXPECT_EQ(e.Values(), c.values) << c.text;
    }
    EXPECT_EQ(fx.Fail("f(a b)").DisplayText(), "Bad parameters B  in function: F");
    EXPECT_EQ(fx.Fail("h(1)").DisplayText(), "No override version of \"H\" function");
    EXPECT_STREQ(fx.Fail("(1").what(), "Close round missing");
    EXPECT_FALSE(fx.tree->Parse(false));
}

TEST(ExprTree, CatalogueCallsAndMissingComputations) {
    auto tree = TExprTree::CreateStandalone();
    TstreamPointDataBrowser close;
    tree->DataArrays->AddDataArray("C", &close);
    tree->SetText("eventCount(C)");
    try {
        tree->Parse(true);
        FAIL();
    } catch (const ESparserError& e) {
        EXPECT_EQ(e.Code(), 27);
        EXPECT_EQ(e.Values(), std::vector<std::string>{"EVENTCOUNT"});
    }
    tree->SetText("prev(1) + c");
    EXPECT_TRUE(tree->Parse(true));
    EXPECT_EQ(Describe(*tree->Root()), "add(prev(1) +current(@C))");
}

TEST(ExprTree, DeepNestingFailsAsAParseError) {
    Fixture fx;
    for (const std::string open : {"(", "-", "not ", "f("}) {
        std::string text;
        for (int i = 0; i < 10000; ++i)
            text += open;
        text += "1";
        const ESparserError e = fx.Fail(text);
        EXPECT_EQ(e.Code(), 7) << open;
    }
    std::string fine;
    for (int i = 0; i < 100; ++i)
        fine = "(" + fine;
    fine += "1" + std::string(100, ')');
    EXPECT_EQ(fx.Parse(fine), "1");
}

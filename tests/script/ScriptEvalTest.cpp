#include "script/PriceArrays.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {


TPriceArrays FlatCloses(const std::vector<double>& closes) {
    TPriceArrays prices;
    for (double c : closes)
        prices.AddCandle(c, c + 1, c - 1, c, 10);
    return prices;
}

TScriptValue Value(const std::string& expression) {
    TPriceArrays prices = FlatCloses({1});
    return RunScript(prices, "x := " + expression + ";", "x").back();
}

int CompileError(const std::string& script, int* position = nullptr, std::string* shown = nullptr) {
    TPriceArrays prices = FlatCloses({1});
    try {
        TScriptRun run(prices, script);
    } catch (const ESparserError& e) {
        if (position)
            *position = e.Position();
        if (shown)
            *shown = e.DisplayText();
        return e.Code();
    }
    return -1;
}

} // namespace

TEST(ScriptEval, OperatorsComparisonsAndUndefinedValues) {
    struct Case {
        const char* expression;
        TScriptValue expected;
    };
    const Case cases[] = {
        {"NULL = NULL", D(1)},
        {"NULL <> NULL", D(0)},
        {"NULL = 1", D(0)},
        {"NULL <> 1", D(1)},
        {"NULL < 1", U},
        {"NULL + 1", U},
        {"0.1 + 0.2 = 0.3", D(1)},
        {"0.1 + 0.2 <> 0.3", D(1)},
        {"1 < 2 < 3", D(1)},
        {"3 > 2 > 1", D(0)},
        {"2 <= 2", D(1)},
        {"NOT 5", D(0)},
        {"NOT 0", D(1)},
        {"NOT NULL", U},
        {"1/0", U},
        {"1/0.0000000000000000001", U},
        {"1/0.000000000000000001", D(1 / 1e-18)},
        {"-(2 - 5) * 2", D(6)},
        {"1 and 0 or 2", D(1)},
        {"0 and NULL", U},
        {"10 - 4 - 3", D(3)},
        {"close + high", D(3)},
        {"TypicalPrice", D(1)},
        {"if(NULL, 1, 2)", D(2)},
        {"if(1, NULL, 2)", U},
        {"IsDefined(NULL)", D(0)},
        {"IsUndefined(C)", D(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.expression), c.expected) << c.expression;
    TakeScriptMathError();
    EXPECT_EQ(Value("power(10, 300) * power(10, 300)"), U);
    EXPECT_EQ(TakeScriptMathError(), "Floating point overflow");
    EXPECT_EQ(TakeScriptMathError(), "");
}

TEST(ScriptEval, ForwardReferencesReadThePreviousBarAndPrevCounts) {
    TPriceArrays prices = FlatCloses({10, 11, 12});
    const std::string script = "a := b + 1; b := CLOSE; cnt := PREV + 1; x := x + 1; d := prev(5)";
    EXPECT_EQ(RunScript(prices, script, "a"), (std::vector<TScriptValue>{U, D(11), D(12)}));
    EXPECT_EQ(RunScript(prices, script, "cnt"), (std::vector<TScriptValue>{D(1), D(2), D(3)}));
    EXPECT_EQ(RunScript(prices, script, "x"), (std::vector<TScriptValue>{D(1), D(2), D(3)}));
    EXPECT_EQ(RunScript(prices, script, "d"), (std::vector<TScriptValue>{D(5), D(5), D(5)}));
    // A later assignment takes the name over; inside it the name reads the earlier statement.
    EXPECT_EQ(RunScript(prices, "x := CLOSE; x := x * 2;", "x"),
              (std::vector<TScriptValue>{D(20), D(22), D(24)}));
    EXPECT_EQ(RunScript(prices, "r := Ref(C, -1); q := prev(C, 1); f := Ref(C, 1)", "r"),
              (std::vector<TScriptValue>{U, D(10), D(11)}));
    EXPECT_EQ(RunScript(prices, "r := Ref(C, -1); q := prev(C, 1); f := Ref(C, 1)", "f"),
              (std::vector<TScriptValue>{D(11), D(12), U}));
    EXPECT_EQ(RunScript(prices, "BarIndex() * 10 + BarCount()", "#0"),
              (std::vector<TScriptValue>{D(1), D(12), D(23)}));
}

TEST(ScriptEval, FrontEndCompileErrors) {
    struct Case {
        const char* script;
        int code;
        int position;
        const char* shown = nullptr;
    };
    const Case cases[] = {
        {"CLOSE := 1;", 16, 0},
        {"PI := 3;", 16, 0},
        {"mov := 1;", 17, 0},
        {"div := 1;", 17, 0},
        {"TRIX := 1;", 26, 0},
        {"lowestsince := 1", 17, 0},
        {"x :=", 18, 0},
        {"  y := 1; x :=", 18, 8},
        {"a := 1 b := 2;", 14, 9},
        {"a := zz;", 14, 5},
        {"1 := 2", 17, 0},
        {"x := 'a", 5, 5},
        {"a := $10;", 14, 5, "Undeclared identifier $"},
        // "(" ends the statement after foo, "1" is one of its own, ")" ends it; the ";" left
        // alone at the end begins none.
        {"x := foo(1);", 18, 11, "Unexpected end of file"},
        {"a := 1;;", 18, 7, "Unexpected end of file"},
        // A separator where an operand should stand is never named as an identifier.
        {"x := ;", 14, 5, "Undeclared identifier "},
        {"a := 1;; b := 2;", 14, 7, "Undeclared identifier "},
        {"x := 1 + );", 14, 9, "Undeclared identifier "},
    };
    for (const Case& c : cases) {
        int position = -1;
        std::string shown;
        EXPECT_EQ(CompileError(c.script, &position, &shown), c.code) << c.script;
        EXPECT_EQ(position, c.position) << c.script;
        if (c.shown)
            EXPECT_EQ(shown, c.shown) << c.script;
    }
    EXPECT_EQ(CompileError("{ only a comment }"), -1);
    EXPECT_EQ(CompileError("C"), -1); // a lone expression is an anonymous statement
    EXPECT_EQ(CompileError("x"), 14);
}

TEST(ScriptEval, ParametersAreReadBeforeStatements) {
    TPriceArrays prices = FlatCloses({1, 2});
    TScriptRun run(prices, "");
    auto script = TexprScript::CreateStandard();
    TStreamPool pool;
    script->StreamFactory = &pool;
    prices.AddTo(*script);
    script->AddParameter("Period", D(14));
    script->Compile("Period := 5; x := Period;");
    script->Calculate(0, 1, 0, true, true);
    EXPECT_EQ(script->StatementCount(), 2);
    EXPECT_EQ(script->StatementValue(script->StatementIndexOf("x")), D(14));
    EXPECT_EQ(script->StatementValue(script->StatementIndexOf("period")), D(5));
}

// Values worked out by hand from the rules of this language. Where they differ from common
// technical-analysis libraries the row says so.
TEST(ScriptBuiltins, ConformanceTable) {
    TPriceArrays prices = FlatCloses({1, 2, 4, 3});
    struct Case {
        const char* expression;
        std::vector<double> expected; // NAN: undefined
    };
    const double N = NAN;
    const double h = std::sqrt(3.0); // sin 60 / sin 30
    const Case cases[] = {
        {"mov(C, 3, S)", {N, N, 7.0 / 3, 3}},
        {"mov(C, 3, W)", {N, N, (4 * 3 + 2 * 2 + 1) / 6.0, (3 * 3 + 4 * 2 + 2) / 6.0}},
        {"mov(C, 3, E)", {N, N, 7.0 / 3, (3 + 7.0 / 3) / 2}},
        {"mov(C, 2, TRI)", {N, 1.5, 3, 3.5}},     // a = 1, b = 2: the mean of the last two closes
        {"mov(C, 3, EP)", {N, N, 23.0 / 6, 3.5}}, // the regression line's value at the bar
        {"mov(C, 2, SW)",
         {N, (2 + h) / (1 + h), (4 + 2 * h) / (1 + h), (3 + 4 * h) / (1 + h)}}, // sin 30, sin 60
        {"mov(C, 12, SW)", {N, N, N, N}},                                       // the weights sum to 0
        {"mov(C, 1000000, W)", {N, N, N, N}}, // weight sums past the int range
        {"mov(C, 2147483647, TRI)", {N, N, N, N}},
        {"sum(C, 3)", {1, 3, 7, 9}}, // undefined values are skipped, not fatal
        {"cum(C)", {1, 3, 7, 10}},
        {"Stdev(C, 2)", {N, 0.5, 1, 0.5}},                     // population form: closes 1 and 3 would give 1
        {"Wilders(C, 2)", {N, N, 7.0 / 3, (3 + 7.0 / 3) / 2}}, // seeded over 2P - 1 bars
        {"LinRegSlope(C, 4)", {N, N, N, 0.8}},
        {"LinReg(C, 4)", {N, N, N, 3.7}},
        {"STE(C, 4)", {N, N, N, std::sqrt(0.9)}}, // sample form (textbook)
        {"CMO(C, 2)", {N, N, 100, 100 * (2 - 1.0) / 3}},
        {"ROC(C, 1, PERCENT)", {N, 100, 100, -25}},
        {"ROC(C, 2, POINTS)", {N, N, 3, 1}},
        {"MAupP(C, 2, S)", {N, N, 1.5, 1}},
        {"MAdownP(C, 2, W)", {N, N, 0, 0.5}},
        {"bbandtop(C, 2, S, 2)", {N, 2.5, 5, 4.5}},
        {"bbandbot(C, 2, S, 1)", {N, 1, 2, 3}},
        {"mod(-7, 3) + mod(7, 3) * 10", {9, 9, 9, 9}},
        {"mod(7, 0)", {N, N, N, N}},
        {"prec(-1.26, 1)", {-1.2, -1.2, -1.2, -1.2}},
        {"prec(1.2345, 2)", {1.23, 1.23, 1.23, 1.23}},
        {"prec(1, -1)", {N, N, N, N}},
        {"round(2.5) * 10 + round(3.5)", {24, 24, 24, 24}},
        {"round(-0.5)", {0, 0, 0, 0}},
        {"atan(-1, -1)", {225, 225, 225, 225}},
        {"atan(1, 0) + atan(0, 1)", {90, 90, 90, 90}},
        {"sqrt(-4)", {N, N, N, N}},
        {"log(0)", {N, N, N, N}},
        {"power(-8, 0.5)", {N, N, N, N}},
        {"Floor(-1.5) * 10 + ceiling(1.2)", {-18, -18, -18, -18}},
        {"frac(-1.25) + int(2.75)", {1.75, 1.75, 1.75, 1.75}},
        {"sin(30) + cos(60)", {1, 1, 1, 1}},
        {"max(C, 2) - min(C, 2)", {1, 0, 2, 1}},
        {"wc()", {1, 2, 4, 3}},
        {"DPO(2)", {1 - 3.0, 2 - 3.5, N, N}}, // centred on the bars after the current one
    };
    for (const Case& c : cases) {
        const auto values = RunScript(prices, "x := " + std::string(c.expression) + ";", "x");
        for (size_t bar = 0; bar < values.size(); ++bar) {
            if (std::isnan(c.expected[bar])) {
                EXPECT_TRUE(values[bar].Undefined) << c.expression << " bar " << bar;
            } else {
                EXPECT_FALSE(values[bar].Undefined) << c.expression << " bar " << bar;
                EXPECT_NEAR(values[bar].Value, c.expected[bar], 1e-12) << c.expression << " bar " << bar;
            }
        }
    }
    EXPECT_THROW(RunScript(prices, "x := error(C > 3, 'too high');", "x"), EScriptAssert);
    EXPECT_EQ(RunScript(prices, "x := error(C > 9, 'never');", "x")[0], D(0));
}

TEST(ScriptBuiltins, IncrementalRunsGiveTheFullRunsValues) {
    const std::vector<std::string>& scripts = IncrementalScripts();
    std::vector<double> closes;
    for (int i = 0; i < 40; ++i)
        closes.push_back(100 + 10 * std::sin(i * 0.7) + (i % 3));
    for (const std::string& text : scripts) {
        TPriceArrays all = FlatCloses(closes);
        TScriptRun full(all, text);
        full.CalculateAll();

        TPriceArrays growing = FlatCloses(std::vector<double>(closes.begin(), closes.begin() + 30));
        TScriptRun run(growing, text);
        run.CalculateAll();
        for (size_t i = 30; i < closes.size(); ++i) {
            growing.AddCandle(closes[i] - 1, closes[i], closes[i] - 2, closes[i] - 0.5, 10); // a first tick
            run.Recalculate(3);
            growing.UpdateLastCandle(closes[i], closes[i] + 1, closes[i] - 1, closes[i], 10);
            run.Recalculate(3);
        }
        for (int k = 0; k < full.Script().StatementCount(); ++k)
            for (int bar = 0; bar < all.Count(); ++bar)
                EXPECT_EQ(run.Script().StatementValueAt(k, bar), full.Script().StatementValueAt(k, bar))
                    << text << " statement " << k << " bar " << bar;
    }
}

TEST(ScriptBuiltins, MovingAveragesOverOneTwoThree) {
    TPriceArrays prices = FlatCloses({1, 2, 3});
    EXPECT_EQ(RunScript(prices, "m := mov(C, 3, S)", "m").back(), D(2));
    EXPECT_EQ(RunScript(prices, "m := mov(C, 3, W)", "m").back(), D(14.0 / 6));
    EXPECT_EQ(RunScript(prices, "m := mov(C, 3, E)", "m"), (std::vector<TScriptValue>{U, U, D(2)}));
    EXPECT_NEAR(RunScript(prices, "m := mov(C, 3, EP)", "m").back().Value, 3, 1e-12); // the end point
}

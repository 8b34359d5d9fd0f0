#include "script/ExprTree.h"
#include "script/PointStream.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

struct Bar {
    double open, high, low, close;
};

TPriceArrays Bars(const std::vector<Bar>& bars) {
    TPriceArrays prices;
    for (const Bar& b : bars)
        prices.AddCandle(b.open, b.high, b.low, b.close, 10);
    return prices;
}

// Each bar opens at the previous close (the first at its own), one point either side.
TPriceArrays Closes(const std::vector<double>& closes) {
    std::vector<Bar> bars;
    for (size_t i = 0; i < closes.size(); ++i)
        bars.push_back({i ? closes[i - 1] : closes[i], closes[i] + 1, closes[i] - 1, closes[i]});
    return Bars(bars);
}


struct Case {
    const char* expression;
    std::vector<double> expected;
};

int CompileErrorCode(const std::string& script) {
    TPriceArrays prices = Closes({1});
    try {
        TScriptRun run(prices, script);
    } catch (const ESparserError& e) {
        return e.Code();
    }
    return -1;
}

} // namespace

TEST(ScriptLookBacks, ExtremesOverOneThreeTwoFiveFour) {
    TPriceArrays prices = Closes({1, 3, 2, 5, 4});
    const Case cases[] = {
        {"HHV(C, 3)", {N, N, 3, 5, 5}},
        {"maxPrice(C, 1) + minPrice(C, 0)", {2, 6, 4, 10, 8}}, // one bar when the period is 1 or less
        {"LLV(C, 2)", {N, 1, 2, 2, 4}},
        {"mid(C, 2)", {N, 2, 2.5, 3.5, 4.5}},
        {"HHVBars(C, 3)", {N, N, N, 0, 1}}, // the search reads x(3): one bar past the window
        {"LLVBars(C, 2)", {N, N, 0, 1, 0}},
        {"HHVBars(C, 0)", {N, N, N, N, N}},
        {"AroonUP(C, 3)", {N, N, N, 100, 200.0 / 3}},
        {"AroonDOWN(C, 2)", {N, N, 100, 50, 100}},
        {"highest(C) * 10 + lowest(C)", {11, 31, 31, 51, 51}},
        {"highestbars(C)", {N, 0, 1, 0, 1}}, // the window leaves the oldest bar out
        {"lowestbars(C)", {N, 0, 0, 1, 2}},
        {"highestsince(1, C > 2, C)", {N, 3, 3, 5, 4}},
        {"highestsince(1, C > 0, C)", {N, 3, 2, 5, 4}}, // the oldest bar never counts
        {"lowestsince(2, C > 2, C)", {N, N, N, 2, 4}},
        {"highestsince(0, C > 0, C)", {N, N, N, N, N}},
        {"HHV(C, -2)", {1, 3, 2, 5, 4}},
    };
    for (const Case& c : cases)
        ExpectValues(prices, c.expression, c.expected);
}

TEST(ScriptLookBacks, UndefinedValuesInWindowsAndSinceTheFirstBar) {
    TPriceArrays prices = Closes({1, 3, 2, 5, 4});
    const std::string u = "if(C = 2, sqrt(-1), C)"; // undefined on the third bar
    ExpectValues(prices, "HHV(" + u + ", 3)", {N, N, N, N, N});
    ExpectValues(prices, "highest(" + u + ")", {1, 3, N, 5, 5});
    ExpectValues(prices, "highestbars(" + u + ")", {N, 0, N, N, N});
    ExpectValues(prices, "BarsSince(" + u + " > 2)", {N, 0, 1, 0, 0}); // undefined is not true
}

TEST(ScriptLookBacks, EqualHighsCountToTheMoreRecent) {
    TPriceArrays prices = Closes({1, 5, 2, 5, 3, 2});
    ExpectValues(prices, "HHVBars(C, 5)", {N, N, N, N, N, 2});
    ExpectValues(prices, "AroonUP(C, 5)", {N, N, N, N, N, 60});
}

// Closes 1, 3, 2, 5, 4, 3, 2 opening at the previous close: up bars 1 and 3.
TEST(ScriptLookBacks, ReferencesAndSignalFilters) {
    TPriceArrays prices = Closes({1, 3, 2, 5, 4, 3, 2});
    const Case cases[] = {
        {"BarsSince(C > O)", {N, 0, 1, 0, 1, 2, 3}},
        {"ValueWhen(1, C > O, C)", {N, 3, 3, 5, 5, 5, 5}},
        {"ValueWhen(2, C > O, C)", {N, N, N, 3, 3, 3, 3}},
        {"ValueWhen(0, C > O, C)", {N, N, N, N, N, N, N}},
        // Undefined data on the event bars: 0 on the bars after them, where the data is defined.
        {"ValueWhen(1, C > O, if(C > O, sqrt(-1), C))", {N, N, 0, N, 0, 0, 0}},
        {"Peak(1, C, 10)", {1, 3, 3, 5, 5, 5, 5}}, // the oldest bar starts the reference
        {"Trough(1, C, 10)", {1, 1, 2, 2, 4, 3, 2}},
        {"Peak(2, C, 10)", {N, 1, 1, 3, 3, 3, 3}},
        {"Trough(1, C, 30)", {1, 1, 2, 2, 2, 3, 2}}, // 5 -> 4 is too little; the reference stays at 5
        {"SignalFlag(C > O, C < 3)", {0, 1, 0, 1, 1, 1, 0}},
        {"SignalRemove(C > O, C < 3)", {0, 1, 0, 1, 0, 0, 0}},
        {"SignalHold(C > O, 2)", {0, 1, 1, 1, 1, 1, 0}},
        {"SignalHold(C > O, 0)", {0, 1, 0, 1, 0, 0, 0}},
        {"SignalRemoveSpan(C > 0, 3)", {1, 0, 0, 0, 1, 0, 0}},
        {"SignalRemoveSpan(C > O, 0)", {0, 1, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectValues(prices, c.expression, c.expected);
}

// Spans and counts past 65,535 bars: nothing wraps.
TEST(ScriptLookBacks, SignalFiltersOnLongCharts) {
    const int n = 70000;
    std::vector<double> closes(n, 1);
    closes[1] = 2; // the only up bar
    TPriceArrays prices = Closes(closes);
    TScriptRun run(prices, "hold := SignalHold(C > O, 68000); span := SignalRemoveSpan(C > 0, 66000); "
                           "since := BarsSince(C > O);");
    run.CalculateAll();
    const struct {
        const char* statement;
        int bar;
        double value;
    } cases[] = {{"hold", 68001, 1}, {"hold", 68002, 0}, {"span", 0, 1},         {"span", 66000, 0},
                 {"span", 66001, 1}, {"span", 66002, 0}, {"since", 69999, 69998}};
    for (const auto& c : cases)
        EXPECT_EQ(run.ValueAt(c.statement, c.bar), DefinedValue(c.value)) << c.statement << " bar " << c.bar;
}

TEST(ScriptLookBacks, CrossNeedsToExceedAfterBeingBelow) {
    const struct {
        std::vector<double> closes;
        const char* expression;
        std::vector<double> expected;
    } cases[] = {
        {{1, 2, 2, 3}, "cross(C, 2)", {0, 0, 0, 1}}, // equal bars before the crossing are passed over
        {{1, 2, 2}, "cross(C, 2)", {0, 0, 0}},       // touching only
        {{3, 2, 3}, "cross(C, 2)", {0, 0, 0}},       // never below
        {{3, 1, 3, 1, 3}, "cross(C, 2)", {0, 0, 1, 0, 1}},
        {{1, 2, 3}, "cross(C, if(C = 2, sqrt(-1), 2))", {0, 0, 0}}, // the walk meets an undefined bar
    };
    for (const auto& c : cases) {
        TPriceArrays prices = Closes(c.closes);
        ExpectValues(prices, c.expression, c.expected);
    }
}

TEST(ScriptLookBacks, OverloadsThatDoNotExistFailToCompile) {
    EXPECT_EQ(CompileErrorCode("x := HHV(C);"), 27);
    EXPECT_EQ(CompileErrorCode("x := cross(C);"), 27);
    EXPECT_EQ(CompileErrorCode("x := HHV(C, 3);"), -1);
}

TEST(ScriptLookBacks, CuttingAnEmptyStreamBelowItsStartEnds) {
    TstreamPointDataBrowser stream;
    CutAfter(stream, -5);
    EXPECT_EQ(stream.LastIndex(), -1);
    stream.Append(DefinedValue(1));
    stream.Append(DefinedValue(2));
    CutAfter(stream, -3);
    EXPECT_EQ(stream.LastIndex(), -1);
}

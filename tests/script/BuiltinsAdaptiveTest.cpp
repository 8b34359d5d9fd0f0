/*
 * Tests script builtins on made-up charts: the parabolic SAR, the Mama and Fama adaptive averages,
 * range and gap patterns, calendar parts of a bar's time, and symbol and account queries. Prices
 * turns high, low and close triples into candles, and Falling and Wavy make the two kinds of
 * series used. RunScript evaluates an assignment to x and returns its value on every bar. The
 * tests check those values against hand-worked numbers, against ratios recovered from the update
 * formulas, or against a plain loop. The trading-info tests bind a lookup through BindSeam, a
 * shared binding that each of them clears again with nullptr.
 */
#include "core/Seam.h"
#include "script/ScriptTestSupport.h"
#include "script/ScriptTradingInfo.h"

#include <gtest/gtest.h>

#include "core/DateTime.h"

#include <algorithm>
#include <cmath>

using namespace korvane;

namespace {

struct HighLowClose {
    double high, low, close;
};

// Each candle opens at its close and has volume 10.
TPriceArrays Prices(const std::vector<HighLowClose>& bars) {
    TPriceArrays prices;
    for (const HighLowClose& b : bars)
        prices.AddCandle(b.close, b.high, b.low, b.close, 10);
    return prices;
}

// Bar i has high 101 - i, low 99 - i and close 100 - i, so every bar makes a new low.
std::vector<HighLowClose> Falling(int n) {
    std::vector<HighLowClose> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back({101.0 - i, 99.0 - i, 100.0 - i});
    return bars;
}

// A sine of about 30 bars per turn (2π / 0.21 ≈ 29.9) plus a ramp that repeats every 5 bars, with
// high and low offsets that vary with i, so the ranges are uneven and the trend turns both ways.
std::vector<HighLowClose> Wavy(int n) {
    std::vector<HighLowClose> bars;
    for (int i = 0; i < n; ++i) {
        const double c = 100 + 6 * std::sin(0.21 * i) + 0.4 * (i % 5);
        bars.push_back({c + 0.5 + 0.1 * (i % 3), c - 0.6 - 0.1 * (i % 4), c});
    }
    return bars;
}

// Returns -1 when every value is undefined.
int FirstDefinedIndex(const std::vector<TScriptValue>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].Undefined)
            return int(i);
    return -1;
}

} // namespace

TEST(ScriptSar, WarmUpThenAFallingTrendFromTheHighestHigh) {
    TPriceArrays prices = Prices(Falling(30));
    const auto sar = RunScript(prices, "x := SAR(0.02, 0.2);", "x");
    EXPECT_EQ(FirstDefinedIndex(sar), 12);
    EXPECT_DOUBLE_EQ(sar[12].Value, 101); // the highest high of bars 0 - 11
    // Each bar makes a new low: the factor grows by the step to the maximum and stays there.
    for (int i = 13; i < 30; ++i) {
        const double low = 99.0 - i;
        // Solves sar[i] = sar[i-1] + af × (low - sar[i-1]) for af, taking the new low as the
        // extreme point. On bar 13 the factor is 0.02 × 2 = 0.04, and from bar 21 on it is held at
        // 0.2.
        const double af = (sar[i].Value - sar[i - 1].Value) / (low - sar[i - 1].Value);
        EXPECT_NEAR(af, std::min(0.02 * (i - 11), 0.2), 1e-12) << "bar " << i;
        EXPECT_GT(sar[i].Value, 101.0 - i) << "bar " << i; // above the prices
    }
}

TEST(ScriptSar, AReversalStartsFromTheFinishedTrendsExtreme) {
    // Lows run from 99 on bar 0 down to 85 on bar 14.
    std::vector<HighLowClose> bars = Falling(15);
    bars.push_back({200, 84, 86}); // the high crosses the falling SAR
    bars.push_back({201, 150, 200});
    TPriceArrays prices = Prices(bars);
    const auto sar = RunScript(prices, "x := SAR(0.02, 0.2);", "x");
    EXPECT_DOUBLE_EQ(sar[15].Value, 85); // the lowest low up to the bar before
    // Rising now: 85 + (201 - 85) * 0.04 would lie above the previous bar's low, which holds it.
    EXPECT_DOUBLE_EQ(sar[16].Value, 84);
}

TEST(ScriptSar, SeriesOverloadEqualsTheChartsOwn) {
    const std::vector<HighLowClose> bars = Wavy(120);
    TPriceArrays prices = Prices(bars);
    const auto own = RunScript(prices, "x := SAR(0.02, 0.2);", "x");
    // The overload given the close, high and low series must match the chart's own values exactly.
    const auto given = RunScript(prices, "x := SAR(C, H, L, 0.02, 0.2);", "x");
    EXPECT_EQ(own, given);
    EXPECT_GT(FirstDefinedIndex(own), 0);
    int reversals = 0;
    // Counts the bars where the close moves to the other side of the SAR, that is, where the trend
    // flips.
    for (size_t i = 13; i < own.size(); ++i)
        reversals += (own[i].Value < bars[i].close) != (own[i - 1].Value < bars[i - 1].close);
    EXPECT_GT(reversals, 2); // the wave turns the trend both ways
}

TEST(ScriptAdaptive, WarmUpsAndConstantData) {
    TPriceArrays flat = Prices(std::vector<HighLowClose>(40, HighLowClose{51, 49, 50}));
    const auto mama = RunScript(flat, "x := Mama(C, 0.5, 0.05);", "x");
    const auto fama = RunScript(flat, "x := Fama(C, 0.5, 0.05);", "x");
    // On constant data both averages must settle on the price itself.
    EXPECT_EQ(FirstDefinedIndex(mama), 7);
    EXPECT_EQ(FirstDefinedIndex(fama), 12);
    for (int i = 12; i < 40; ++i) {
        EXPECT_DOUBLE_EQ(mama[i].Value, 50) << i;
        EXPECT_DOUBLE_EQ(fama[i].Value, 50) << i;
    }
}

TEST(ScriptAdaptive, EachStepMovesBetweenTheLimits) {
    const std::vector<HighLowClose> bars = Wavy(200);
    TPriceArrays prices = Prices(bars);
    const auto mama = RunScript(prices, "x := Mama(C, 0.5, 0.05);", "x");
    const auto fama = RunScript(prices, "x := Fama(C, 0.5, 0.05);", "x");
    for (int i = 8; i < 200; ++i) {
        // Mama moves by alpha × (close - previous Mama), so this ratio recovers alpha, which must
        // stay between the slow limit 0.05 and the fast limit 0.5.
        const double step = (mama[i].Value - mama[i - 1].Value) / (bars[i].close - mama[i - 1].Value);
        EXPECT_GE(step, 0.05 - 1e-12) << i;
        EXPECT_LE(step, 0.5 + 1e-12) << i;
    }
    // Fama follows Mama: half the factor, towards Mama.
    for (int i = 13; i < 200; ++i) {
        // Fama moves toward Mama by half of alpha, so its ratio must stay between 0.025 and 0.25.
        const double step = (fama[i].Value - fama[i - 1].Value) / (mama[i].Value - fama[i - 1].Value);
        EXPECT_GE(step, 0.025 - 1e-9) << i;
        EXPECT_LE(step, 0.25 + 1e-9) << i;
    }
}

// The published definition (J. Ehlers, "MAMA - The Mother of Adaptive Moving Averages", Stocks &
// Commodities 19:10, 2001; its EasyLanguage listing) as a plain loop with every variable starting
// at 0 and the previous period or phase kept where they cannot be computed. This language's
// averages start differently (simple-average seeds, 0 for such values), which decays away.
TEST(ScriptAdaptive, AgreesWithThePublishedDefinitionOnceTheSeedHasDecayed) {
    const int n = 700;
    const std::vector<HighLowClose> bars = Wavy(n);
    TPriceArrays prices = Prices(bars);
    const auto mama = RunScript(prices, "x := Mama(C, 0.5, 0.05);", "x");
    const auto fama = RunScript(prices, "x := Fama(C, 0.5, 0.05);", "x");

    std::vector<double> smooth(n), detrender(n), q1(n), i1(n), i2(n), q2(n), re(n), im(n), period(n),
        phase(n), m(n), f(n);
    // Converts the radians of std::atan into the degrees in which the period and phase are worked
    // out.
    const double deg = 180 / std::acos(-1.0);
    // Weighted sum of the values 0, 2, 4 and 6 bars back; it reads index i - 6, so the loop starts
    // at bar 6.
    auto hilbert = [](const std::vector<double>& x, int i) {
        return 0.0962 * x[i] + 0.5769 * x[i - 2] - 0.5769 * x[i - 4] - 0.0962 * x[i - 6];
    };
    for (int i = 6; i < n; ++i) {
        auto p = [&](int k) { return bars[i - k].close; };
        smooth[i] = (4 * p(0) + 3 * p(1) + 2 * p(2) + p(3)) / 10;
        const double g = 0.075 * period[i - 1] + 0.54;
        detrender[i] = hilbert(smooth, i) * g;
        q1[i] = hilbert(detrender, i) * g;
        i1[i] = detrender[i - 3];
        const double jI = hilbert(i1, i) * g, jQ = hilbert(q1, i) * g;
        i2[i] = 0.2 * (i1[i] - jQ) + 0.8 * i2[i - 1];
        q2[i] = 0.2 * (q1[i] + jI) + 0.8 * q2[i - 1];
        re[i] = 0.2 * (i2[i] * i2[i - 1] + q2[i] * q2[i - 1]) + 0.8 * re[i - 1];
        im[i] = 0.2 * (i2[i] * q2[i - 1] - q2[i] * i2[i - 1]) + 0.8 * im[i - 1];
        double per = period[i - 1];
        // When either part is 0 the angle gives no period, so the previous one is kept.
        if (im[i] != 0 && re[i] != 0)
            per = 360 / (std::atan(im[i] / re[i]) * deg);
        // Limits the new period first to 0.67 to 1.5 times the previous one, then to 6 to 50 bars.
        // On bar 6 the previous period is 0, so the first limits give 0, the clamp lifts it to 6,
        // and period[6] = 0.2 × 6 = 1.2.
        per = std::clamp(std::max(std::min(per, 1.5 * period[i - 1]), 0.67 * period[i - 1]), 6.0, 50.0);
        period[i] = 0.2 * per + 0.8 * period[i - 1];
        phase[i] = i1[i] != 0 ? std::atan(q1[i] / i1[i]) * deg : phase[i - 1];
        // Alpha is the fast limit divided by the drop in phase since the last bar, with the drop
        // taken as at least 1, and alpha is never below the slow limit. A drop of 5 degrees gives
        // 0.1; a drop of 20 gives 0.025, which is raised to 0.05.
        const double alpha = std::max(0.5 / std::max(phase[i - 1] - phase[i], 1.0), 0.05);
        m[i] = alpha * p(0) + (1 - alpha) * m[i - 1];
        f[i] = 0.5 * alpha * m[i] + (1 - 0.5 * alpha) * f[i - 1];
    }
    // Only bars from 500 on are compared, which leaves 500 bars for the different starting values
    // to fade below 1e-6.
    for (int i = 500; i < n; ++i) {
        EXPECT_NEAR(mama[i].Value, m[i], 1e-6) << "Mama bar " << i;
        EXPECT_NEAR(fama[i].Value, f[i], 1e-6) << "Fama bar " << i;
    }
}

TEST(ScriptPatterns, RangesAndGaps) {
    // Each bar is given as high, low, close. Bar 1 raises the high and keeps the low (rally), bar
    // 2 lies within bar 1 (inside), and bar 3 exceeds bar 2 both ways (outside). Every range
    // overlaps the one before it, so there are no gaps, and bar 0 has no earlier bar to compare
    // with.
    TPriceArrays prices = Prices({{5, 1, 3}, {6, 1, 3}, {5, 2, 3}, {7, 0, 3}});
    const double N = NAN;
    const struct {
        const char* expression;
        std::vector<double> expected;
    } cases[] = {
        {"rally()", {N, 1, 0, 0}},   {"reaction()", {N, 0, 0, 0}}, {"inside()", {N, 0, 1, 0}},
        {"outside()", {N, 0, 0, 1}}, {"GapUp()", {N, 0, 0, 0}},    {"GapDown()", {N, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto values = RunScript(prices, std::string("x := ") + c.expression + ";", "x");
        for (size_t i = 0; i < values.size(); ++i)
            if (std::isnan(c.expected[i]))
                EXPECT_TRUE(values[i].Undefined) << c.expression << " bar " << i;
            else
                EXPECT_EQ(values[i], DefinedValue(c.expected[i])) << c.expression << " bar " << i;
    }
    // An equal high with a lower low is a reaction; inside days keep the last rally's range.
    TPriceArrays more = Prices({{5, 1, 3}, {5, 0, 3}, {4, 1, 3}, {4.5, 0.5, 3}, {6, 0.5, 3}});
    // Bar 1 (5, 0) keeps bar 0's high and has a lower low.
    EXPECT_EQ(RunScript(more, "x := reaction();", "x")[1], DefinedValue(1));
    const auto inside = RunScript(more, "x := inside();", "x");
    EXPECT_EQ(inside[2], DefinedValue(1));
    EXPECT_EQ(inside[3], DefinedValue(1)); // still inside the (0, 5) range of bar 1
    EXPECT_EQ(inside[4], DefinedValue(0)); // a rally
    // A low equal to the previous high is no gap.
    TPriceArrays gaps = Prices({{2, 1, 1.5}, {3, 2, 2.5}, {5, 4, 4.5}, {3.5, 3, 3}, {2, 1, 1}});
    const auto up = RunScript(gaps, "x := GapUp();", "x"), down = RunScript(gaps, "x := GapDown();", "x");
    EXPECT_TRUE(up[0].Undefined);
    EXPECT_EQ(up[1], DefinedValue(0));
    EXPECT_EQ(up[2], DefinedValue(1));
    EXPECT_EQ(down[3], DefinedValue(1));
    EXPECT_EQ(down[4], DefinedValue(1));
    EXPECT_EQ(down[2], DefinedValue(0));
}

TEST(ScriptCalendar, PartsOfTheBarsStartTime) {
    TPriceArrays prices;
    prices.AddCandle(1, 1, 1, 1, 0, EncodeDateTime(2007, 9, 6, 14, 30));
    prices.AddCandle(1, 1, 1, 1, 0, EncodeDateTime(2008, 12, 31, 23, 59));
    // The DayOfWeek values fix which weekday numbering the builtin uses.
    const struct {
        const char* expression;
        double first, second;
    } cases[] = {{"Hour()", 14, 23},      {"Minute()", 30, 59},  {"Month()", 9, 12},
                 {"DayOfMonth()", 6, 31}, {"DayOfWeek()", 4, 3}, {"Year()", 2007, 2008}};
    for (const auto& c : cases) {
        const auto values = RunScript(prices, std::string("x := ") + c.expression + ";", "x");
        EXPECT_EQ(values[0], DefinedValue(c.first)) << c.expression;
        EXPECT_EQ(values[1], DefinedValue(c.second)) << c.expression;
    }
}

namespace {

// Lookup stub: the pip size is set per case, and every account key reports state 2.
struct PipLookup final : IScriptTradingInfo {
    double pip = 0;
    double PipSize(int32_t) override { return pip; }
    int AccountState(const std::string&) override { return 2; }
};

} // namespace

TEST(ScriptTradingInfo, ChartIndicatorsReadThePipSizeAndNoPositions) {
    PipLookup lookup;
    // The binding is shared by every script run, so this test unbinds it again at the end.
    BindSeam<IScriptTradingInfo>(&lookup);
    TPriceArrays prices;
    prices.AddCandle(1, 1, 1, 1);
    auto value = [&](const std::string& expression) {
        return RunScript(prices, "x := " + expression + ";", "x")[0];
    };
    const struct {
        double pip;
        double digits;
    } pips[] = {{0.01, 2}, {0.0001, 4}, {0.5, 1}, {0, 0}}; // 0: no reference-rate record
    for (const auto& p : pips) {
        lookup.pip = p.pip;
        // SymbolDigits counts the decimals of the pip size: 0.01 gives 2, 0.0001 gives 4, 0.5
        // gives 1, and a pip of 0 gives 0.
        EXPECT_EQ(value("SymbolDigits()"), DefinedValue(p.digits)) << p.pip;
        EXPECT_EQ(value("SymbolPoint()"), DefinedValue(p.pip)) << p.pip;
    }
    // Without a trading context there is no position and no event, whatever the lookup says.
    EXPECT_EQ(value("AccountStatus()"), DefinedValue(0));
    EXPECT_EQ(value("eventCount('Buy') + evCnt('Sell')"), DefinedValue(0));
    BindSeam<IScriptTradingInfo>(nullptr);
    EXPECT_EQ(value("SymbolPoint()"), DefinedValue(0));
}

namespace {

// Context stub: three Buy events and none of any other name, with point 0.001 and 3 digits.
struct SellContext final : ItradingContext {
    int EventCount(const std::string& name) override { return name == "Buy" ? 3 : 0; }
    std::string GetStateKey() override { return "1/7"; }
    double GetPoint() override { return 0.001; }
    int GetDigits() override { return 3; }
};

} // namespace

TEST(ScriptTradingInfo, TradingSystemsReadTheirOwnContext) {
    PipLookup lookup; // reports every key as sell
    BindSeam<IScriptTradingInfo>(&lookup);
    SellContext context;
    TPriceArrays prices;
    prices.AddCandle(1, 1, 1, 1);
    auto value = [&](const std::string& expression) {
        TScriptRun run(prices, "x := " + expression + ";", nullptr, &context);
        run.CalculateAll();
        return run.ValueAt("x", 0);
    };
    // With a context, the account state comes from the bound lookup (2), and events come from the
    // context: 3 × 10 + 0 = 30.
    EXPECT_EQ(value("AccountStatus()"), DefinedValue(2));
    EXPECT_EQ(value("eventCount('Buy') * 10 + evCnt('Sell')"), DefinedValue(30));
    // Digits and point come from the context, not from the lookup, whose pip is 0 here.
    EXPECT_EQ(value("SymbolDigits()"), DefinedValue(3));
    EXPECT_EQ(value("SymbolPoint()"), DefinedValue(0.001));
    BindSeam<IScriptTradingInfo>(nullptr);
    EXPECT_EQ(value("AccountStatus()"), DefinedValue(0)); // no lookup set

    // eventCount given a price series instead of a name must fail while the script is built; code
    // stays -1 if the constructor does not throw.
    int code = -1;
    try {
        TScriptRun run(prices, "x := eventCount(C);");
    } catch (const ESparserError& e) {
        code = e.Code();
    }
    EXPECT_EQ(code, 27);
}

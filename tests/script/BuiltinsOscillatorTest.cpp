#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace korvane;

namespace {

struct Series {
    std::vector<double> high, low, close;
};

TPriceArrays SeriesPrices(const Series& s) {
    TPriceArrays prices;
    for (size_t i = 0; i < s.close.size(); ++i)
        prices.AddCandle(i ? s.close[i - 1] : s.close[i], s.high[i], s.low[i], s.close[i], 10);
    return prices;
}

Series FromCloses(const std::vector<double>& closes) {
    Series s;
    for (double c : closes) {
        s.high.push_back(c + 1);
        s.low.push_back(c - 1);
        s.close.push_back(c);
    }
    return s;
}

// A wavy market with uneven ranges, for checks against the common definitions.
Series Market(int bars) {
    Series s;
    double previous = 100;
    for (int i = 0; i < bars; ++i) {
        const double c = 100 + 5 * std::sin(0.37 * i) + 0.3 * (i % 7);
        s.close.push_back(c);
        s.high.push_back(std::max(previous, c) + 0.5 + 0.1 * (i % 3));
        s.low.push_back(std::min(previous, c) - 0.4 - 0.1 * (i % 5));
        previous = c;
    }
    return s;
}


// The first bar with a defined value; -1 when none.
int FirstDefined(TPriceArrays& prices, const std::string& expression) {
    const auto values = RunScript(prices, "x := " + expression + ";", "x");
    for (size_t bar = 0; bar < values.size(); ++bar)
        if (!values[bar].Undefined)
            return int(bar);
    return -1;
}

} // namespace

TEST(ScriptOscillators, SmallHandWorkedSeries) {
    TPriceArrays rsi = SeriesPrices(FromCloses({1, 2, 1, 3}));
    ExpectValues(rsi, "RSI(2)", {N, N, 50, 100 - 100 / 6.0}); // simple-average seed, then Wilder
    ExpectValues(rsi, "RSI(0)", {N, N, N, N});

    TPriceArrays rising = SeriesPrices({{3, 4, 5}, {1, 2, 3}, {2, 3, 4}});
    ExpectValues(rising, "stoch(3, 1)", {N, N, 75});
    ExpectValues(rising, "stoch(3, 0)", {N, N, N});
    ExpectValues(rising, "stoch(-1, 1)", {N, N, N});
    ExpectValues(rising, "willr(3)", {N, N, -25});
    ExpectValues(rising, "willr(0)", {N, N, N});

    TPriceArrays prices = SeriesPrices(FromCloses({1, 3, 2, 5, 4}));
    const struct {
        const char* expression;
        std::vector<double> expected;
    } cases[] = {
        {"atr(1)", {N, 3, 2, 4, 2}},
        {"atr(2)", {N, N, N, 3, 2.5}}, // seeded over 2P - 1 = 3 true ranges, factor 1 / P
        {"atr(0)", {N, N, N, N, N}},
        {"CCI(C, 2)", {N, 200 / 3.0, -200 / 3.0, 200 / 3.0, -200 / 3.0}},
        {"CCI(2)", {N, 200 / 3.0, -200 / 3.0, 200 / 3.0, -200 / 3.0}}, // typical price = close here
        {"Vhf(C, 2)", {N, N, 1 / 3.0, 0.75, 0.25}},
        {"Ult(1, 1, 1)", {N, 200 / 3.0, 50, 75, 50}},
        {"StochMomentum(2, 1, 1)", {N, 50, -0.5 / 1.5 * 100, 1.5 / 2.5 * 100, -0.5 / 1.5 * 100}},
        {"StochMomentum(2, 0, 1)", {N, N, N, N, N}},
        // An undefined period: undefined throughout.
        {"RSI(sqrt(-1))", {N, N, N, N, N}},
        {"atr(sqrt(-1))", {N, N, N, N, N}},
        {"stoch(sqrt(-1), 1) + stoch(2, sqrt(-1))", {N, N, N, N, N}},
        {"willr(sqrt(-1))", {N, N, N, N, N}},
        {"CCI(sqrt(-1)) + CCI(C, sqrt(-1))", {N, N, N, N, N}},
        {"Ult(sqrt(-1), 1, 1)", {N, N, N, N, N}},
        {"Vhf(C, sqrt(-1))", {N, N, N, N, N}},
        {"StochMomentum(sqrt(-1), 1, 1)", {N, N, N, N, N}},
    };
    for (const auto& c : cases)
        ExpectValues(prices, c.expression, c.expected);
}

TEST(ScriptOscillators, WarmUpsAndDegenerateData) {
    std::vector<double> up, flat;
    for (int i = 0; i < 40; ++i) {
        up.push_back(100 + i);
        flat.push_back(100);
    }
    TPriceArrays market = SeriesPrices(Market(40));
    EXPECT_EQ(FirstDefined(market, "RSI(14)"), 14); // 14 price changes
    EXPECT_EQ(FirstDefined(market, "atr(14)"), 27); // 27 true ranges
    // No losses: the ratio of averages has no value, so neither has the index (not 100).
    TPriceArrays rising = SeriesPrices(FromCloses(up)), still = SeriesPrices(FromCloses(flat));
    EXPECT_EQ(FirstDefined(rising, "RSI(14)"), -1);
    EXPECT_EQ(FirstDefined(still, "RSI(14)"), -1);
    // A flat window has no mean deviation: undefined, and the calculation goes on afterwards.
    EXPECT_EQ(FirstDefined(still, "CCI(20)"), -1);
    EXPECT_EQ(FirstDefined(still, "CCI(C, 20)"), -1);
    std::vector<double> flatThenUp = flat;
    flatThenUp.push_back(101);
    TPriceArrays breakout = SeriesPrices(FromCloses(flatThenUp));
    EXPECT_EQ(FirstDefined(breakout, "CCI(C, 20)"), 40);
}

TEST(ScriptOscillators, ExtremesOfTheWindow) {
    // Closes at the high, rising: the close is the highest high of every window.
    Series s;
    for (int i = 0; i < 8; ++i) {
        s.high.push_back(10 + i);
        s.low.push_back(i);
        s.close.push_back(10 + i);
    }
    TPriceArrays prices = SeriesPrices(s);
    ExpectValues(prices, "stoch(5, 3)", {N, N, N, N, N, N, 100, 100});
    ExpectValues(prices, "willr(5)", {N, N, N, N, 0, 0, 0, 0});
    for (double& c : s.close)
        c = -100; // at the low of every window
    for (int i = 0; i < 8; ++i)
        s.low[i] = -100;
    TPriceArrays atLow = SeriesPrices(s);
    ExpectValues(atLow, "willr(3)", {N, N, -100, -100, -100, -100, -100, -100});
}

// The common definitions as published, computed here by plain loops over a wavy market:
//  RSI: http://log.largevoid.com/2009/11/calculation-of-rsi/ (Wilder's smoothing, first averages
//  simple); Williams %R: http://help.stockopedia.com/product-guide/charts/indicators/williams-r;
//  CCI: http://www.forexteach.com/en/texnicheskij-analiz/indeks-tovarnogo-kanala; ultimate
//  oscillator: https://www.interactivebrokers.com.hk/php/webhelp/Technicals/ultimate.htm; fast
//  %K: (close - lowest low) / (highest high - lowest low) x 100.
TEST(ScriptOscillators, AgreeWithTheCommonDefinitions) {
    const Series s = Market(60);
    TPriceArrays prices = SeriesPrices(s);
    const auto rsi = RunScript(prices, "x := RSI(14);", "x");
    const auto willr = RunScript(prices, "x := willr(14);", "x");
    const auto cci = RunScript(prices, "x := CCI(20);", "x");
    const auto ult = RunScript(prices, "x := Ult(7, 14, 21);", "x");
    const auto fastK = RunScript(prices, "x := stoch(5, 1);", "x");

    const std::vector<double> plainRsi = PlainRsi(s.close, 14);
    for (int i = 14; i < 60; ++i)
        EXPECT_NEAR(rsi[i].Value, plainRsi[i], 1e-9) << "RSI bar " << i;
    for (int i = 13; i < 60; ++i) {
        const double hh = Highest(s.high, i, 14), ll = Lowest(s.low, i, 14);
        EXPECT_NEAR(willr[i].Value, (hh - s.close[i]) / (hh - ll) * -100, 1e-9) << "willr bar " << i;
    }
    for (int i = 4; i < 60; ++i) {
        const double hh = Highest(s.high, i, 5), ll = Lowest(s.low, i, 5);
        EXPECT_NEAR(fastK[i].Value, (s.close[i] - ll) / (hh - ll) * 100, 1e-9) << "stoch bar " << i;
    }
    std::vector<double> tp;
    for (int i = 0; i < 60; ++i)
        tp.push_back((s.high[i] + s.low[i] + s.close[i]) / 3);
    for (int i = 19; i < 60; ++i)
        EXPECT_NEAR(cci[i].Value, PlainCci(tp, i, 20), 1e-9) << "CCI bar " << i;
    auto average = [&](int i, int n) {
        double bp = 0, tr = 0;
        for (int k = i - n + 1; k <= i; ++k) {
            bp += s.close[k] - std::min(s.low[k], s.close[k - 1]);
            tr += std::max(s.high[k], s.close[k - 1]) - std::min(s.low[k], s.close[k - 1]);
        }
        return bp / tr;
    };
    for (int i = 21; i < 60; ++i)
        EXPECT_NEAR(ult[i].Value, 100 * (4 * average(i, 7) + 2 * average(i, 14) + average(i, 21)) / 7, 1e-9)
            << "Ult bar " << i;
    EXPECT_TRUE(rsi[13].Undefined && willr[12].Undefined && cci[18].Undefined && ult[20].Undefined);
}

// Where this language departs from the usual forms: the slow stochastic is a ratio of sums, not
// an average of fast values, and atr is seeded over 2P - 1 true ranges (an exponential average
// of factor 1 / P) instead of P.
TEST(ScriptOscillators, DeparturesFromTheUsualForms) {
    const Series s = Market(40);
    TPriceArrays prices = SeriesPrices(s);
    const auto slow = RunScript(prices, "x := stoch(5, 3);", "x");
    for (int i = 6; i < 40; ++i) {
        double cl = 0, hl = 0;
        for (int k = i - 2; k <= i; ++k) {
            const double ll = Lowest(s.low, k, 5);
            cl += s.close[k] - ll;
            hl += Highest(s.high, k, 5) - ll;
        }
        EXPECT_NEAR(slow[i].Value, cl / hl * 100, 1e-9) << "bar " << i;
    }
    const auto atr = RunScript(prices, "x := atr(3);", "x");
    double a = 0;
    for (int i = 1; i < 40; ++i) {
        const double tr = std::max(s.high[i], s.close[i - 1]) - std::min(s.low[i], s.close[i - 1]);
        a = i <= 5 ? a + tr / 5 : a + (tr - a) / 3;
        if (i >= 5)
            EXPECT_NEAR(atr[i].Value, a, 1e-9) << "bar " << i;
        else
            EXPECT_TRUE(atr[i].Undefined) << "bar " << i;
    }
}

namespace {

// Bars whose open, high, low and close are one price.
TPriceArrays FlatBars(double price, int bars) {
    TPriceArrays prices;
    for (int i = 0; i < bars; ++i)
        prices.AddCandle(price, price, price, price, 10);
    return prices;
}

// The values of a statement calculated one bar at a time, as a chart does on new bars.
std::vector<TScriptValue> RunBarByBar(TPriceArrays& prices, const std::string& script, const std::string& statement) {
    TScriptRun run(prices, script);
    for (int bar = 0; bar < prices.Count(); ++bar)
        run.Script().Calculate(bar, bar, 0, bar == 0, true);
    std::vector<TScriptValue> out;
    for (int bar = 0; bar < prices.Count(); ++bar)
        out.push_back(run.ValueAt(statement, bar));
    return out;
}

} // namespace

// Decimal prices are not exact in binary: the average of twenty equal ones misses them by a
// rounding step. The oscillators that divide by a deviation or a range of a flat window have
// no value there, not rounding noise magnified; the deviations themselves are 0.
TEST(ScriptOscillators, FlatWindowsOfDecimalPrices) {
    const char* const undefinedThroughout[] = {
        "CCI(20)", "CCI(TP(), 20)", "CCI(C, 20)", "stoch(5, 3)", "willr(14)", "CMO(C, 14)",
        "StochMomentum(5, 3, 3)", "Vhf(C, 10)", "Ult(2, 4, 6)", "RSI(14)", "(C - mov(C, 20, S)) / Stdev(C, 20)",
    };
    for (const double price : {1.2014, 1.1947, 100.0}) {
        TPriceArrays prices = FlatBars(price, 21);
        for (const char* expression : undefinedThroughout) {
            const std::string script = std::string("x := ") + expression + ";";
            const auto whole = RunScript(prices, script, "x");
            const auto barByBar = RunBarByBar(prices, script, "x");
            for (int bar = 0; bar < 21; ++bar) {
                EXPECT_TRUE(whole[bar].Undefined) << price << " " << expression << " bar " << bar << " = " << whole[bar].Value;
                EXPECT_TRUE(barByBar[bar].Undefined)
                    << price << " " << expression << " bar by bar " << bar << " = " << barByBar[bar].Value;
            }
        }
        for (const char* expression : {"Stdev(C, 20)", "Stdev(C, 20, W)", "STE(C, 20)"}) {
            const std::string script = std::string("x := ") + expression + ";";
            for (const auto& values : {RunScript(prices, script, "x"), RunBarByBar(prices, script, "x")})
                for (int bar = 19; bar < 21; ++bar) {
                    ASSERT_FALSE(values[bar].Undefined) << price << " " << expression << " bar " << bar;
                    EXPECT_EQ(values[bar].Value, 0.0) << price << " " << expression << " bar " << bar;
                }
        }
    }
}

// Four-digit rates with flat stretches: the commodity channel index is the usual formula
// wherever the window is not flat, and undefined only where it is.
TEST(ScriptOscillators, CciOnFourDigitRatesWithFlatStretches) {
    Series s;
    double rate = 1.2000;
    for (int i = 0; i < 2000; ++i) {
        const bool still = (i / 100) % 3 == 1 && i % 100 < 40; // 40 flat bars now and then
        if (!still)
            rate = std::round((rate + 0.0007 * std::sin(0.21 * i) + 0.0003 * std::cos(1.7 * i)) * 1e4) / 1e4;
        s.close.push_back(rate);
        s.high.push_back(still ? rate : rate + 0.0001 * (1 + i % 4));
        s.low.push_back(still ? rate : rate - 0.0001 * (1 + i % 3));
    }
    TPriceArrays prices;
    for (int i = 0; i < 2000; ++i)
        prices.AddCandle(s.close[i], s.high[i], s.low[i], s.close[i], 10);
    const auto whole = RunScript(prices, "x := CCI(20);", "x");
    const auto barByBar = RunBarByBar(prices, "x := CCI(20);", "x");
    std::vector<double> tp;
    for (int i = 0; i < 2000; ++i)
        tp.push_back((s.high[i] + s.low[i] + s.close[i]) / 3);
    int flatWindows = 0;
    for (int i = 19; i < 2000; ++i) {
        const double expected = PlainCci(tp, i, 20);
        ASSERT_EQ(whole[i].Undefined, barByBar[i].Undefined) << "bar " << i;
        if (std::isnan(expected)) {
            ++flatWindows;
            EXPECT_TRUE(whole[i].Undefined) << "bar " << i << " = " << whole[i].Value;
            continue;
        }
        ASSERT_FALSE(whole[i].Undefined) << "bar " << i;
        EXPECT_NEAR(whole[i].Value, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << "bar " << i;
        EXPECT_EQ(whole[i].Value, barByBar[i].Value) << "bar " << i;
    }
    EXPECT_GT(flatWindows, 100);
}

#pragma once
#include "script/PriceArrays.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace korvane {

// Readable script values in test failures.
inline void PrintTo(const TScriptValue& v, std::ostream* os) {
    if (v.Undefined)
        *os << "undefined(" << v.Value << ")";
    else
        *os << v.Value;
}

// The values of one statement over every bar.
inline std::vector<TScriptValue> RunScript(TPriceArrays& prices, const std::string& script,
                                           const std::string& statement) {
    TScriptRun run(prices, script);
    run.CalculateAll();
    std::vector<TScriptValue> out;
    for (int bar = 0; bar < prices.Count(); ++bar)
        out.push_back(run.ValueAt(statement, bar));
    return out;
}

// An undefined value and a defined one, short for tables of cases.
inline const TScriptValue U = UndefinedValue();
inline TScriptValue D(double v) {
    return DefinedValue(v);
}

// An undefined bar in the expected values of ExpectValues.
inline const double N = NAN;

// The values of `expression` over every bar, to 1e-9; N where the value must be undefined.
inline void ExpectValues(TPriceArrays& prices, const std::string& expression, const std::vector<double>& expected) {
    const auto values = RunScript(prices, "x := " + expression + ";", "x");
    ASSERT_EQ(values.size(), expected.size()) << expression;
    for (size_t bar = 0; bar < values.size(); ++bar) {
        if (std::isnan(expected[bar])) {
            EXPECT_TRUE(values[bar].Undefined) << expression << " bar " << bar << " = " << values[bar].Value;
        } else {
            EXPECT_FALSE(values[bar].Undefined) << expression << " bar " << bar;
            EXPECT_NEAR(values[bar].Value, expected[bar], 1e-9) << expression << " bar " << bar;
        }
    }
}

// Plain loops of the usual formulas, for checks against the built-ins.

// Wilder's RSI of the closes over n bars, seeded with the simple averages of the first n gains
// and losses; NaN before bar n.
inline std::vector<double> PlainRsi(const std::vector<double>& close, int n) {
    std::vector<double> rsi(close.size(), NAN);
    double gain = 0, loss = 0;
    for (size_t i = 1; i < close.size(); ++i) {
        const double d = close[i] - close[i - 1];
        if (i <= size_t(n)) {
            gain += std::max(d, 0.0) / n;
            loss += std::max(-d, 0.0) / n;
        } else {
            gain = (gain * (n - 1) + std::max(d, 0.0)) / n;
            loss = (loss * (n - 1) + std::max(-d, 0.0)) / n;
        }
        if (i >= size_t(n))
            rsi[i] = 100 - 100 / (1 + gain / loss);
    }
    return rsi;
}

// The highest and the lowest of the n values of v ending at bar i.
inline double Highest(const std::vector<double>& v, int i, int n) {
    return *std::max_element(v.begin() + i - n + 1, v.begin() + i + 1);
}
inline double Lowest(const std::vector<double>& v, int i, int n) {
    return *std::min_element(v.begin() + i - n + 1, v.begin() + i + 1);
}

// The commodity channel index of x at bar i over n bars: the distance from the average in units
// of 0.015 mean deviations; NaN when every value of the window is the same.
inline double PlainCci(const std::vector<double>& x, int i, int n) {
    double mean = 0, deviation = 0;
    for (int k = i - n + 1; k <= i; ++k)
        mean += x[k] / n;
    for (int k = i - n + 1; k <= i; ++k)
        deviation += std::fabs(x[k] - mean) / n;
    const bool flat = std::all_of(x.begin() + i - n + 1, x.begin() + i + 1, [&](double v) { return v == x[i]; });
    return flat ? NAN : (x[i] - mean) / (0.015 * deviation);
}

// Scripts whose incremental runs must give their full runs' values: averages, sums, bands,
// references backwards and forwards, self-references, forward statements.
inline const std::vector<std::string>& IncrementalScripts() {
    static const std::vector<std::string> scripts = {
        "m := mov(C, 5, E); d := C - m; su := sum(d, 4);",
        "t := mov(C, 4, TRI); wl := Wilders(C, 3); b := bbandtop(C, 4, E, 2);",
        "a := b + 1; b := Ref(C, -2) + prev(C, 1); f := Ref(C, 2); n := n + 1; q := PREV + C;",
        "u := MAupP(C, 3, W); sd := Stdev(C, 4, E); k := Stdev(C, 4, TRI); r := mov(f, 2, S); f := C * 2;",
        "hi := HHV(C, 4) + highest(C) + highestbars(C) + lowestbars(C) + AroonDOWN(C, 5); bs := BarsSince(C "
        "> O);",
        "vw := ValueWhen(2, C > O, C); pk := Peak(1, C, 3); tr := Trough(2, C, 3); cr := cross(C, mov(C, 3, "
        "S));",
        "fl := SignalFlag(C > O, C < O) + SignalRemove(C > O, C < O) * 2; sh := SignalHold(C > O, 2); "
        "sp := SignalRemoveSpan(C > 100, 3); hs := highestsince(2, C > O, C);",
        "rs := RSI(5); st := stoch(5, 3); sm := StochMomentum(5, 3, 2); wr := willr(5); ul := Ult(2, 4, 6);",
        "cc := CCI(5); cd := CCI(C, 4); at := atr(3); vh := Vhf(C, 4);",
        "sa := SAR(0.02, 0.2); ma := Mama(C, 0.5, 0.05); fa := Fama(C, 0.5, 0.05);",
        "pa := rally() + reaction() * 2 + inside() * 4 + outside() * 8 + GapUp() * 16 + GapDown() * 32;",
    };
    return scripts;
}

} // namespace korvane

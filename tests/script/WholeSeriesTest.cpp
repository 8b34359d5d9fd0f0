#include "core/DateTime.h"
#include "script/PointStream.h"
#include "script/ScriptFrontEnd.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>

using namespace korvane;

namespace {

// Random prices with a leading undefined run and undefined runs inside (unless gaps is false); on
// a grid of that step when one is given (equal extremes in a window).
void FillRandom(TstreamPointDataBrowser& x, int bars, unsigned seed, double scale = 1, double grid = 0,
                bool gaps = true) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> price(0.9, 1.3), chance(0, 1);
    std::uniform_int_distribution<int> leading(0, 30), run(1, 12);
    int undefinedLeft = gaps ? leading(random) : 0;
    for (int i = 0; i < bars; ++i) {
        if (gaps && undefinedLeft == 0 && chance(random) < 0.02)
            undefinedLeft = run(random);
        const double p = price(random) * scale;
        AppendAtEnd(x, undefinedLeft > 0 ? UndefinedValue()
                                         : DefinedValue(grid > 0 ? std::round(p / grid) * grid : p));
        undefinedLeft = std::max(undefinedLeft - 1, 0);
    }
}

struct CompiledRun {
    TStreamPool pool;
    std::unique_ptr<TexprScript> script = TexprScript::CreateStandard();

    CompiledRun(IdataStream& x, const std::string& text) {
        script->StreamFactory = &pool;
        script->AddDataArray("X", &x);
        script->Compile(text);
    }
    TScriptValue At(int statement, int bar) const { return script->StatementValueAt(statement, bar); }
};

// Equal bit for bit: the whole-series evaluation adds in the per-bar order.
template <class Run> void ExpectSameBits(const Run& whole, const Run& perBar, int to, const std::string& text) {
    for (int k = 0; k < whole.script->StatementCount(); ++k)
        for (int bar = 0; bar <= to; ++bar) {
            const TScriptValue a = whole.At(k, bar), b = perBar.At(k, bar);
            ASSERT_EQ(a.Undefined, b.Undefined) << text << " statement " << k << " bar " << bar;
            if (!a.Undefined) {
                ASSERT_EQ(std::bit_cast<uint64_t>(a.Value), std::bit_cast<uint64_t>(b.Value))
                    << text << " statement " << k << " bar " << bar << ": " << a.Value << " " << b.Value;
            }
        }
}

const char* const kScripts[] = {
    "ms := mov(X, 7, S); mw := mov(X, 5, W); me := mov(X, 6, E); sd := Stdev(X, 8);",
    "me1 := mov(X, 1, E); ms1 := mov(X, 1, S); sd1 := Stdev(X, 1); long := mov(X, 300, S);",
    // Statements computed per bar read the whole-series ones only up to their own bar.
    "ms := mov(X, 7, S); r := Ref(ms, -1) + prev(ms, 1) + X; me := mov(X, 5, E); d := me - Stdev(X, 3);",
    "hv := HHV(X, 9); lv := LLV(X, 1); md := mid(X, 6); hb := HHVBars(X, 5); lb := LLVBars(X, 1); "
    "au := AroonUP(X, 4); adn := AroonDOWN(X, 7); mx := maxPrice(X, -2); mn := minPrice(X, 3);",
    // Methods and periods the whole-series evaluation leaves to the per-bar path.
    "mt := mov(X, 4, TRI); zero := mov(X, 0, S); back := mov(X, -3, W); odd := mov(X, 5, 9); "
    "hz := HHVBars(X, 0); az := AroonUP(X, -1);",
};

TEST(WholeSeries, EqualsPerBarOnRandomSeriesWithUndefinedRuns) {
    for (unsigned seed : {1u, 2u, 3u})
        for (const char* text : kScripts) {
            TstreamPointDataBrowser x;
            const int bars = 1500;
            FillRandom(x, bars, seed, 1, seed == 3 ? 0.05 : 0);
            const int to = bars + 3; // the last bars lie beyond the data
            CompiledRun whole(x, text), perBar(x, text);
            whole.script->Calculate(0, to, 0, true, true);
            for (int bar = 0; bar <= to; ++bar)
                perBar.script->Calculate(bar, bar, 0, bar == 0, true);
            ExpectSameBits(whole, perBar, to, text);

            // A full recalculation from a later bar seeds the exponential average from before it.
            whole.script->Calculate(700, to, 0, false, true);
            ExpectSameBits(whole, perBar, to, text);
        }
}

TEST(WholeSeries, OverflowIsTheSameMathErrorAsPerBar) {
    TstreamPointDataBrowser x;
    FillRandom(x, 200, 4, 1e307);
    const std::string text = "ms := mov(X, 20, S); me := mov(X, 3, E);";
    CompiledRun whole(x, text), perBar(x, text);
    TakeScriptMathError();
    whole.script->Calculate(0, 199, 0, true, true);
    const std::string wholeError = TakeScriptMathError();
    for (int bar = 0; bar <= 199; ++bar)
        perBar.script->Calculate(bar, bar, 0, bar == 0, true);
    EXPECT_EQ(wholeError, "Floating point overflow");
    EXPECT_EQ(TakeScriptMathError(), wholeError);
    ExpectSameBits(whole, perBar, 199, text);
}

// Price arrays with undefined runs (unless gaps is false), an event array of 0 and 1 and bar
// times, for the built-ins that read the chart's prices by name.
struct ChartArrays {
    TstreamPointDataBrowser x, y, e, f, high, low, close, dates;

    explicit ChartArrays(int bars, unsigned seed, bool gaps = true) {
        FillRandom(x, bars, seed, 1, 0, gaps);
        FillRandom(y, bars, seed + 10, 1, 0, gaps);
        FillRandom(e, bars, seed + 20, 0.45, 1, gaps); // 0 or 1
        FillRandom(f, bars, seed + 30, 0.45, 1, gaps);
        FillRandom(close, bars, seed + 40, 1, 0.01, gaps);
        for (int i = 0; i < bars; ++i) {
            close.SeekTo(i);
            const TScriptValue c = close.GetCurrent();
            const int spread = i % 7;
            AppendAtEnd(high, c.Undefined ? c : DefinedValue(c.Value + 0.01 * (spread % 3)));
            AppendAtEnd(low, c.Undefined ? c : DefinedValue(c.Value - 0.01 * (spread % 4)));
            AppendAtEnd(dates, DefinedValue(EncodeDateTime(2007, 9, 6, 14, 30) + i * 0.37));
        }
    }
    void AddTo(TexprScript& script) {
        for (auto [name, stream] : {std::pair<const char*, IdataStream*>{"X", &x}, {"Y", &y}, {"E", &e},
                                    {"F", &f}, {"HIGH", &high}, {"LOW", &low}, {"CLOSE", &close},
                                    {"#DT", &dates}})
            script.AddDataArray(name, stream);
    }
};

struct ChartRun {
    TStreamPool pool;
    std::unique_ptr<TexprScript> script = TexprScript::CreateStandard();

    ChartRun(ChartArrays& arrays, const std::string& text) {
        script->StreamFactory = &pool;
        arrays.AddTo(*script);
        script->Compile(text);
    }
    TScriptValue At(int statement, int bar) const { return script->StatementValueAt(statement, bar); }
};

struct ColumnCase {
    const char* text;
    bool allColumns; // every statement has the column form
};

const ColumnCase kColumnCases[] = {
    {"a := -X + (X > 1) * 2 - X / (X - X) + (not (X < 1.1) or X >= Y and X <> 1.05); b := X = Y;", true},
    // Chains with leading and inner constants, over several blocks of bars.
    {"k1 := 1 + 2 - X + 4 - Y; k2 := 2 * 3 * X / 4 / Y; k3 := 1 < 2;", true},
    // Constants, defined or not, on either side of comparisons, flags and divisions.
    {"q1 := 1.1 < X; q2 := NULL > X or Y; q3 := X / Y * (1.05 >= X) - (NULL <> X) + (X = NULL); "
     "q4 := 2 / (X - 1.1) + (Y and 1) + (0 or X) - X / NULL + NULL * X;",
     true},
    {"hi := highest(X); lo := lowest(Y); hs := highestsince(2, E, X); ls := lowestsince(1, F, Y); "
     "h1 := highestsince(1, E, CLOSE); v0 := ValueWhen(0, E, X);",
     true},
    // Series defined on every bar, long enough to be cut into parts computed side by side.
    {"mh := Minute() - Hour(); hm := highest(mh); lm := lowest(Minute()); hs := highestsince(1, Minute() > 30, mh); "
     "ls := lowestsince(1, DayOfWeek() > 3, Hour() * 60 + Minute()); cm := cross(Minute(), 30); "
     "bm := BarsSince(Minute() > 40); vm := ValueWhen(1, Minute() > 30, Hour() - Minute());",
     true},
    {"cr := cross(X, Y); b := BarsSince(X > 1.1); vw := ValueWhen(2, X > 1.1, X); vy := ValueWhen(1, E, Y); "
     "vx := ValueWhen(1, X > 1.1, X);",
     true},
    // Comparisons of a column with a constant, tested as the column is read, on either side
    // (hours meet their bounds).
    {"hr := Hour(); c1 := ValueWhen(1, 1.1 < X, Y) + ValueWhen(1, 13 < hr, X); "
     "c2 := ValueWhen(1, X >= 1.1, Y) + ValueWhen(1, 12 >= hr, X) + ValueWhen(1, 11 > hr, Y); "
     "c3 := ValueWhen(1, hr <= 11, X) + ValueWhen(1, 10 <= hr, Y) + ValueWhen(1, hr > 12, Y); "
     "c4 := ValueWhen(1, X > NULL, Y) + ValueWhen(3, X < 1.1, Y) + ValueWhen(0, 1 > X, X);",
     true},
    {"fl := SignalFlag(E, F); r := SignalRemove(E, F); hd := SignalHold(E, 3); rs := SignalRemoveSpan(E, 4);",
     true},
    // Never on and off at once; holds up to a word of bars and beyond (column form on defined
    // prices only).
    {"xf := SignalFlag(X > 1.2, X < 1); xr := SignalRemove(X > 1, X < 0.95); h1 := SignalHold(X > 1.28, 63); "
     "h2 := SignalHold(X > 1.29, 64); xs := SignalRemoveSpan(X > 1.25, 70);",
     false},
    // The same comparisons read by several filters, with columns taken and given back between them;
    // a statement and a number as the filters' series.
    {"fs := SignalFlag(X > 1.1, X < 1.05); ds := (X * 2 - Y) * (X > 1.1) - (X < 1.05); "
     "rs := SignalRemove(X > 1.1, X < 1.05); hs := SignalHold(X > 1.1, 3) + SignalRemoveSpan(X < 1.05, 2); "
     "ss := SignalHold(fs, 2) + SignalRemoveSpan(1, 3);",
     false},
    {"pt := rally() + 2 * reaction() + 4 * inside() + 8 * outside(); g := GapUp() - GapDown();", true},
    {"r := RSI(14); st := stoch(5, 3); fk := stoch(5, 1); wr := willr(14); u := Ult(7, 14, 28); "
     "u2 := Ult(20, 3, 3);",
     true},
    {"ct := CCI(20); cx := CCI(X, 5); at := atr(14); sm := StochMomentum(14, 3, 3); vh := Vhf(X, 28);", true},
    {"r0 := RSI(0); s0 := stoch(0, 0); w0 := willr(-1); u0 := Ult(0, 2, 3); a0 := atr(0); v0 := Vhf(Y, 0); "
     "wl := willr(1100); sl := stoch(1300, 2);",
     true},
    {"sr := SAR(0.02, 0.2); sx := SAR(X, Y, X - 0.1, 0.03, 0.25); mm := Mama(X, 0.5, 0.05); "
     "fm := Fama(CLOSE, 0.5, 0.05);",
     true},
    // Mama and Fama of the same data share one chain, whichever comes first.
    {"mx := Mama(X, 0.5, 0.05); fx := Fama(X, 0.5, 0.05); f2 := Fama(Y, 0.4, 0.05); m2 := Mama(Y, 0.4, "
     "0.05);",
     true},
    {"t := Hour() * 10000 + Minute() * 100 + DayOfWeek(); d := Year() + Month() + DayOfMonth();", true},
    // Later statements read earlier ones computed as a whole (columns or whole series).
    {"a := X * 2 - Y; b := cross(a, X) + BarsSince(a > 1); ms := mov(X, 7, S); vm := ValueWhen(1, ms > 1.1, "
     "a);",
     true},
    // Equal operators share one computation, not a statement that goes to the per-bar path.
    {"hr := Hour(); b1 := BarsSince(hr > 10); s1 := BarsSince(hr > 12) + SignalHold(X > 1.3, 2); "
     "c1 := (hr > 10) * 2 + BarsSince(hr > 12) + ValueWhen(1, hr > 10, Y) + BarsSince(hr < 10);",
     false},
    // Statements after one without the column form read it as the per-bar path leaves it.
    {"m := mov(X, 5, TRI); vw := ValueWhen(1, m > 1.1, X); cr := cross(m, X) + BarsSince(E);", false},
    // An undefined argument of a built-in that refuses one sends its statement to the per-bar path.
    {"sh := SignalHold(X > 1.1, 2); fl := SignalFlag(X > 1.2, E); dz := SignalHold(1 / (Hour() - 10), 2); "
     "dv := ValueWhen(1, 1 / (Hour() - 10), Y) + BarsSince(1 / (Hour() - 12)) + cross(1 / (Hour() - 9), 0);",
     false},
};

TEST(ColumnEvaluation, EqualsPerBarAndGoesOnBarByBar) {
    // Seed 7: prices without an undefined bar, which some built-ins run on a quicker path.
    for (unsigned seed : {5u, 6u, 7u})
        for (const ColumnCase& c : kColumnCases) {
            const int bars = 1200, split = 1000;
            ChartArrays arrays(bars, seed, seed != 7);
            ChartRun columns(arrays, c.text), perBar(arrays, c.text);
            columns.script->Calculate(0, split, 0, true, true);
            if (c.allColumns) {
                EXPECT_EQ(columns.script->ColumnStatementCount(), columns.script->StatementCount()) << c.text;
            }
            // New bars go on from the histories and state series the columns left.
            for (int bar = split + 1; bar < bars; ++bar)
                columns.script->Calculate(bar, bar, 0, false, true);
            for (int bar = 0; bar < bars; ++bar)
                perBar.script->Calculate(bar, bar, 0, bar == 0, true);
            ExpectSameBits(columns, perBar, bars - 1, c.text);
            // Roll-backs within the state kept after the columns (one to just after its first bar),
            // and one to before it.
            for (int from : {bars - 300, split - 254, 600}) {
                for (int k = 0; k < columns.pool.Count(); ++k)
                    CutAfter(columns.pool.Stream(k), from);
                columns.script->Calculate(from, bars - 1, 0, false, true);
                ExpectSameBits(columns, perBar, bars - 1, c.text);
            }
        }
}

// A caller that rolls back deeper than the kept state tails (a chart rolls back by the script's
// deepest look-back on every new bar) pays one calculation of every bar, not one each time.
TEST(ColumnEvaluation, DeepRollBacksGoOnBarByBarAfterTheFirst) {
    const int bars = 2000, from = 1600;
    ChartArrays arrays(bars, 5);
    const std::string text = "r := RSI(14); sr := SAR(0.02, 0.2); b := BarsSince(X > 1.1);";
    ChartRun columns(arrays, text), perBar(arrays, text);
    columns.script->Calculate(0, bars - 1, 0, true, true);
    for (int pass : {0, 1}) {
        for (int k = 0; k < columns.pool.Count(); ++k)
            CutAfter(columns.pool.Stream(k), from);
        columns.script->Calculate(from, bars - 1, 0, false, true);
        EXPECT_EQ(columns.script->ColumnStatementCount(), pass == 0 ? 3 : 0) << "pass " << pass;
    }
    for (int bar = 0; bar < bars; ++bar)
        perBar.script->Calculate(bar, bar, 0, bar == 0, true);
    ExpectSameBits(columns, perBar, bars - 1, text);
}

// Operators step over blocks of bars, some of which hold an undefined operand (one at a block's
// last bar) and some not.
TEST(ColumnEvaluation, OperatorsOverBlocksWithAndWithoutUndefinedBars) {
    TstreamPointDataBrowser x;
    const int bars = 1500;
    for (int i = 0; i < bars; ++i)
        AppendAtEnd(x, (i >= 700 && i < 710) || i == 511 ? UndefinedValue()
                                                         : DefinedValue(0.9 + 0.004 * ((i * 37) % 101)));
    const std::string text = "a := (X > 1.1) + (X and 1) - X / (X - 1.1) + X * 2; b := X <= 1;";
    CompiledRun columns(x, text), perBar(x, text);
    columns.script->Calculate(0, bars - 1, 0, true, true);
    EXPECT_EQ(columns.script->ColumnStatementCount(), 2);
    for (int bar = 0; bar < bars; ++bar)
        perBar.script->Calculate(bar, bar, 0, bar == 0, true);
    ExpectSameBits(columns, perBar, bars - 1, text);
}

// The day kinds after the first read their references from its day codes: where the kept tail
// starts among inside and outside days, the reference is that of the last rally before them.
TEST(ColumnEvaluation, DayKindsFindTheirReferenceBeforeTheKeptTail) {
    const int bars = 1200, split = 1000;
    ChartArrays arrays(bars, 5, false);
    arrays.high.Clear();
    arrays.low.Clear();
    for (int i = 0; i < bars; ++i) {
        arrays.close.SeekTo(i);
        const double c = arrays.close.GetCurrent().Value;
        // A rally to (1, 5) at bar 600, then outside days and inside days (2, 4) up to the split:
        // the bars after it are inside (1, 5) but would be rallies from (2, 4).
        const bool outside = i > 600 && i < 700 && i % 2;
        const double h = i < 600 ? c + 0.01 : i == 600 ? 5 : i >= split ? 4.5 : outside ? 6 : 4;
        const double l = i < 600 ? c - 0.01 : i == 600 ? 1 : i >= split ? 2 : outside ? 0.5 : 2;
        AppendAtEnd(arrays.high, DefinedValue(h));
        AppendAtEnd(arrays.low, DefinedValue(l));
    }
    const std::string text = "k := rally() + 2 * reaction() + 4 * inside() + 8 * outside();";
    ChartRun columns(arrays, text), perBar(arrays, text);
    columns.script->Calculate(0, split - 1, 0, true, true);
    for (int bar = split; bar < bars; ++bar)
        columns.script->Calculate(bar, bar, 0, false, true);
    for (int bar = 0; bar < bars; ++bar)
        perBar.script->Calculate(bar, bar, 0, bar == 0, true);
    ExpectSameBits(columns, perBar, bars - 1, text);
    EXPECT_EQ(columns.At(0, split + 1).Value, 4); // inside (1, 5)
}

TEST(ColumnEvaluation, OverflowIsTheSameMathErrorAsPerBar) {
    ChartArrays arrays(300, 7);
    const std::string big = "1" + std::string(200, '0');
    const std::string text = "a := X * " + big + " * " + big + "; b := BarsSince(X > 1.1);";
    ChartRun columns(arrays, text), perBar(arrays, text);
    TakeScriptMathError();
    columns.script->Calculate(0, 299, 0, true, true);
    EXPECT_EQ(columns.script->ColumnStatementCount(), 1);
    EXPECT_EQ(TakeScriptMathError(), "Floating point overflow");
    for (int bar = 0; bar < 300; ++bar)
        perBar.script->Calculate(bar, bar, 0, bar == 0, true);
    TakeScriptMathError();
    ExpectSameBits(columns, perBar, 299, text);
}

} // namespace

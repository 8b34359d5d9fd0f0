#include "script/PointStream.h"
#include "script/ScriptFrontEnd.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

using namespace korvane;

namespace {

// Random prices with a leading undefined run and undefined runs inside; on a grid of that step
// when one is given (equal extremes in a window).
void FillRandom(TstreamPointDataBrowser& x, int bars, unsigned seed, double scale = 1, double grid = 0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> price(0.9, 1.3), chance(0, 1);
    std::uniform_int_distribution<int> leading(0, 30), run(1, 12);
    int undefinedLeft = leading(random);
    for (int i = 0; i < bars; ++i) {
        if (undefinedLeft == 0 && chance(random) < 0.02)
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
void ExpectSameBits(const CompiledRun& whole, const CompiledRun& perBar, int to, const std::string& text) {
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

} // namespace

#include "script/BuiltinSupport.h"

#include <array>
#include <numbers>

namespace korvane {

namespace {

// ---- Parabolic stop and reverse ----

constexpr double kWarmingUp = -100;

struct SarInputs {
    IdataStream *close, *high, *low;
    TScriptValue step, maximum;
};

double Need(const TScriptValue& v) {
    if (v.Undefined)
        throw std::domain_error("undefined");
    return v.Value;
}

void Sar(TargSet& a, TScriptValue& r, const SarInputs& in) {
    IdataStream* trendSeries = StateSeries(a, "calcStatus");
    IdataStream* afSeries = StateSeries(a, "AF");
    IdataStream* hhSeries = StateSeries(a, "HH");
    IdataStream* llSeries = StateSeries(a, "LL");
    const int bar = a.Bar;
    r = UndefinedValue();
    try {
        if (!in.close || !in.high || !in.low)
            throw std::domain_error("no prices");
        const TScriptValue trend = StateBefore(trendSeries, bar);
        const TScriptValue prevHH = StateBefore(hhSeries, bar), prevLL = StateBefore(llSeries, bar);
        const TScriptValue h0 = in.high->GetCurrent(), l0 = in.low->GetCurrent();
        const double step = Need(in.step);
        auto store = [&](double t, double af) {
            StoreState(trendSeries, bar, DefinedValue(t));
            StoreState(afSeries, bar, DefinedValue(af));
        };
        auto reset = [&] {
            StoreState(hhSeries, bar, h0);
            StoreState(llSeries, bar, l0);
        };
        auto update = [&] {
            StoreState(hhSeries, bar, ValueMax(h0, prevHH));
            StoreState(llSeries, bar, ValueMin(l0, prevLL));
        };
        if (trend.Undefined || trend.Value == kWarmingUp) {
            const Window m = SMA(*in.close, 13);
            if (!m) {
                store(kWarmingUp, step);
                trend.Undefined ? reset() : update();
            } else {
                const bool falling = *m >= Need(in.close->GetCurrent());
                store(falling ? -1 : 1, step);
                r = falling ? prevHH : prevLL;
                reset();
            }
        } else {
            const double maximum = Need(in.maximum);
            const double previousSar = Need(StateBefore(a.OwnResults, bar));
            double af = Need(StateBefore(afSeries, bar));
            const bool falling = trend.Value < 0;
            double extreme = Need(falling ? prevLL : prevHH);
            const double h = Need(h0), l = Need(l0);
            if (falling ? l < extreme : h > extreme) {
                extreme = falling ? l : h;
                af = std::min(af + step, maximum);
            }
            double sar = previousSar + (extreme - previousSar) * af;
            if (falling ? h > previousSar : l < previousSar) {
                store(falling ? 1 : -1, step);
                r = falling ? prevLL : prevHH;
                reset();
            } else {
                const TScriptValue h1 = in.high->GetRelative(1), l1 = in.low->GetRelative(1);
                if (!h1.Undefined && !l1.Undefined) {
                    if (falling && std::max(h1.Value, h) >= sar)
                        sar = std::max(h1.Value, h);
                    if (!falling && std::min(l1.Value, l) <= sar)
                        sar = std::min(l1.Value, l);
                }
                StoreState(afSeries, bar, DefinedValue(af));
                update();
                StoreState(trendSeries, bar, trend);
                r = DefinedValue(CheckedNumber(sar));
            }
        }
        if (in.close->GetCurrent().Undefined)
            r = UndefinedValue();
    } catch (const std::exception&) {
        r = UndefinedValue();
    }
    // Every state keeps one value per bar, also after a failure part-way through it.
    for (IdataStream* s : {trendSeries, afSeries, hhSeries, llSeries})
        if (s && s->LastIndex() < bar)
            StoreState(s, bar, UndefinedValue());
}

void SarOfChart(TargSet& a, TScriptValue& r) {
    Sar(a, r,
        {DataArrayAtBar(a, "CLOSE"), DataArrayAtBar(a, "HIGH"), DataArrayAtBar(a, "LOW"), a.Args[0].Value,
         a.Args[1].Value});
}
void SarOfSeries(TargSet& a, TScriptValue& r) {
    Sar(a, r, {a.Args[0].Stream, a.Args[1].Stream, a.Args[2].Stream, a.Args[3].Value, a.Args[4].Value});
}
// The column form: the same steps over every bar. A bar the per-bar step fails part-way
// through (a value it needs is undefined) leaves every state undefined, as there.
bool SarColumns(const TColumnCall& c, const double* close, const double* high, const double* low, int stepArg) {
    double stepArgValue, maximumArgValue;
    // A new bar reads the states of the bar before only: they are kept as tails.
    const TStateTail trendSeries = c.Tail("calcStatus"), afSeries = c.Tail("AF"), hhSeries = c.Tail("HH"),
                     llSeries = c.Tail("LL");
    if (!close || !high || !low || !c.Constant(stepArg, stepArgValue) ||
        !c.Constant(stepArg + 1, maximumArgValue) || !trendSeries || !afSeries || !hhSeries || !llSeries)
        return false;
    // Copies whose address no store in the loop can reach, so they stay in registers.
    const double step = stepArgValue, maximum = maximumArgValue;
    // Overflowing stops are dropped below; the states are copies, flags and capped factors.
    c.Finite = true;
    // The bar before's states and stop, kept at hand.
    double before = kNoValue, prevHH = kNoValue, prevLL = kNoValue, prevAf = kNoValue, previousSar = kNoValue;
    const int tailFrom = std::min({trendSeries.From, afSeries.From, hhSeries.From, llSeries.From});
    // Without an undefined price and with finite factors, a trending bar has every value it needs:
    // such bars before the tail run a loop without the tests (an overflowing stop, undefined,
    // leaves it).
    const bool defined = std::isfinite(step) && std::isfinite(maximum) && !AnyUndefined(close, c.To + 1) &&
                         !AnyUndefined(high, c.To + 1) && !AnyUndefined(low, c.To + 1);
    for (int i = 0; i <= c.To; ++i) {
        if (defined && (before == 1 || before == -1) && i < tailFrom && !std::isnan(previousSar)) {
            for (; i < tailFrom && !std::isnan(previousSar); ++i) {
                const double h = high[i], l = low[i];
                const bool falling = before < 0;
                double extreme = falling ? prevLL : prevHH, factor = prevAf;
                if (falling ? l < extreme : h > extreme) {
                    extreme = falling ? l : h;
                    factor = std::min(factor + step, maximum);
                }
                double sar = previousSar + (extreme - previousSar) * factor;
                if (falling ? h > previousSar : l < previousSar) {
                    c.Out[i] = previousSar = falling ? prevLL : prevHH;
                    before = falling ? 1 : -1;
                    prevAf = step;
                    prevHH = h;
                    prevLL = l;
                    continue;
                }
                const double h1 = high[i - 1], l1 = low[i - 1];
                if (falling && std::max(h1, h) >= sar)
                    sar = std::max(h1, h);
                if (!falling && std::min(l1, l) <= sar)
                    sar = std::min(l1, l);
                prevAf = factor;
                prevHH = MaxNumber(h, prevHH);
                prevLL = MinNumber(l, prevLL);
                c.Out[i] = previousSar = std::isinf(sar) ? kNoValue : sar;
            }
            if (i > c.To)
                break;
        }
        const double h = high[i], l = low[i];
        double r = kNoValue, trend = kNoValue, af = kNoValue, hh = kNoValue, ll = kNoValue;
        const auto reset = [&] {
            hh = h;
            ll = l;
        };
        const auto update = [&] {
            hh = std::isnan(h) || std::isnan(prevHH) ? kNoValue : MaxNumber(h, prevHH);
            ll = std::isnan(l) || std::isnan(prevLL) ? kNoValue : MinNumber(l, prevLL);
        };
        if (std::isnan(before) || before == kWarmingUp) {
            const double m = ColumnSMA(close, i, 13);
            af = step;
            if (std::isnan(m)) {
                trend = kWarmingUp;
                std::isnan(before) ? reset() : update();
            } else {
                const bool falling = m >= close[i];
                trend = falling ? -1 : 1;
                r = falling ? prevHH : prevLL;
                reset();
            }
        } else {
            const bool falling = before < 0;
            double extreme = falling ? prevLL : prevHH, factor = prevAf;
            if (!std::isnan(previousSar) && !std::isnan(factor) && !std::isnan(extreme) && !std::isnan(h) &&
                !std::isnan(l)) {
                if (falling ? l < extreme : h > extreme) {
                    extreme = falling ? l : h;
                    factor = std::min(factor + step, maximum);
                }
                double sar = previousSar + (extreme - previousSar) * factor;
                if (falling ? h > previousSar : l < previousSar) {
                    trend = falling ? 1 : -1;
                    af = step;
                    r = falling ? prevLL : prevHH;
                    reset();
                } else {
                    const double h1 = high[i - 1], l1 = low[i - 1];
                    if (!std::isnan(h1) && !std::isnan(l1)) {
                        if (falling && std::max(h1, h) >= sar)
                            sar = std::max(h1, h);
                        if (!falling && std::min(l1, l) <= sar)
                            sar = std::min(l1, l);
                    }
                    af = factor;
                    update();
                    trend = before;
                    r = std::isinf(sar) ? kNoValue : sar; // an overflow fails the bar's result only
                }
            }
        }
        before = trend;
        prevAf = af;
        prevHH = hh;
        prevLL = ll;
        c.Out[i] = previousSar = std::isnan(close[i]) ? kNoValue : r;
        if (i >= tailFrom) {
            trendSeries.Put(i, trend);
            afSeries.Put(i, af);
            hhSeries.Put(i, hh);
            llSeries.Put(i, ll);
        }
    }
    return true;
}
bool SarOfChartColumns(const TColumnCall& c) {
    return SarColumns(c, c.Array("CLOSE"), c.Array("HIGH"), c.Array("LOW"), 0);
}
bool SarOfSeriesColumns(const TColumnCall& c) {
    return SarColumns(c, c.Arg(0), c.Arg(1), c.Arg(2), 3);
}

void PrepareSar(TFExprNode& node) {
    for (const char* name : {"calcStatus", "AF", "HH", "LL"})
        DeclareState(node, name);
}

// ---- Adaptive averages ----

enum ChainSeries {
    kSmooth,
    kDetrender,
    kPeriod,
    kQ1,
    kI1,
    kQ2,
    kI2,
    kRe,
    kIm,
    kSmoothPeriod,
    kPhase,
    kChainCount
};
const char* const kChain[] = {"Smooth", "Detrender", "Period", "Q1",           "I1",   "Q2",
                              "I2",     "Re",        "Im",     "SmoothPeriod", "Phase"};

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The chain's series of one call, each standing on the previous bar; X[k] counts a missing or
// undefined value as 0.
struct Chain {
    std::array<IdataStream*, kChainCount> series{};
    std::array<bool, kChainCount> previous{}; // the series holds the previous bar
    explicit Chain(TargSet& a) {
        for (int i = 0; i < kChainCount; ++i) {
            series[i] = StateSeries(a, kChain[i]);
            previous[i] = series[i] && a.Bar >= 1 && series[i]->SeekTo(a.Bar - 1) == a.Bar - 1;
        }
    }
    double Back(ChainSeries x, int k) const {
        if (!previous[x])
            return 0;
        const TScriptValue v = series[x]->GetRelative(k - 1);
        return v.Undefined ? 0 : v.Value;
    }
};

// One step of the adaptive average: its smoothing factor and the chain's values of the bar,
// which are stored only for a bar whose average is defined.
struct Adaptive {
    double alpha;
    std::array<double, kChainCount> values;
    std::array<IdataStream*, kChainCount> series;
    void Store(int bar) const {
        for (int i = 0; i < kChainCount; ++i)
            StoreState(series[i], bar, DefinedValue(CheckedNumber(values[i])));
    }
};

// The chain's values of one bar and its smoothing factor, from back(x, k) (series x k bars
// before, 0 when missing) and price(k) (the data k bars before, 0 when missing).
template <class Back, class Price>
double ChainStep(Back back, Price price, double fast, double slow, std::array<double, kChainCount>& v) {
    // The Hilbert transform step of a value followed by the series' history.
    const auto transform = [&back](double x, ChainSeries name, double g) {
        return (0.0962 * x + 0.5769 * back(name, 2) - 0.5769 * back(name, 4) - 0.0962 * back(name, 6)) * g;
    };
    v[kSmooth] = (4 * price(0) + 3 * price(1) + 2 * price(2) + price(3)) / 10;
    const double g = 0.075 * back(kPeriod, 1) + 0.54;
    v[kDetrender] = transform(v[kSmooth], kSmooth, g);
    v[kQ1] = transform(v[kDetrender], kDetrender, g);
    v[kI1] = back(kDetrender, 3);
    const double jI = transform(v[kI1], kI1, g), jQ = transform(v[kQ1], kQ1, g);
    const double i2Before = back(kI2, 1), q2Before = back(kQ2, 1);
    v[kI2] = 0.2 * (v[kI1] - jQ) + 0.8 * i2Before;
    v[kQ2] = 0.2 * (v[kQ1] + jI) + 0.8 * q2Before;
    v[kRe] = 0.2 * (v[kI2] * i2Before + v[kQ2] * q2Before) + 0.8 * back(kRe, 1);
    v[kIm] = 0.2 * (v[kI2] * q2Before - v[kQ2] * i2Before) + 0.8 * back(kIm, 1);
    const double previousPeriod = back(kPeriod, 1);
    double period = v[kIm] != 0 && v[kRe] != 0 ? 360 / Degrees(std::atan(v[kIm] / v[kRe])) : 0;
    period = std::min(period, 1.5 * previousPeriod);
    period = std::max(period, 0.67 * previousPeriod);
    period = std::clamp(period, 6.0, 50.0);
    v[kPeriod] = 0.2 * period + 0.8 * previousPeriod;
    v[kSmoothPeriod] = 0.33 * v[kPeriod] + 0.67 * back(kSmoothPeriod, 1);
    v[kPhase] = v[kI1] != 0 ? Degrees(std::atan(v[kQ1] / v[kI1])) : 0;
    const double deltaPhase = std::max(back(kPhase, 1) - v[kPhase], 1.0);
    return std::max(fast / deltaPhase, slow);
}

// Empty before the data has four bars.
std::optional<Adaptive> AdaptiveAlpha(TargSet& a, IdataStream& data, double fast, double slow) {
    if (a.Bar <= 2)
        return std::nullopt;
    const Chain c(a);
    auto price = [&](int k) {
        const TScriptValue v = data.GetRelative(k);
        return v.Undefined ? 0.0 : v.Value;
    };
    std::array<double, kChainCount> v{};
    const double alpha = ChainStep([&c](ChainSeries x, int k) { return c.Back(x, k); }, price, fast, slow, v);
    return Adaptive{alpha, v, c.series};
}

// The next value of an exponential step from previous (seeded with the average of seed bars).
Window AdaptiveStep(IdataStream& data, double alpha, const TScriptValue& previous, int seed, double target) {
    const Window from = previous.Undefined ? SMA(data, seed) : Window(previous.Value);
    return from ? Window(alpha * target + (1 - alpha) * *from) : std::nullopt;
}

void Mama(TargSet& a, TScriptValue& r) {
    IdataStream& data = *a.Args[0].Stream;
    const TScriptValue fast = a.Args[1].Value, slow = a.Args[2].Value, p0 = data.GetCurrent();
    r = UndefinedValue();
    const auto step =
        fast.Undefined || slow.Undefined ? std::nullopt : AdaptiveAlpha(a, data, fast.Value, slow.Value);
    if (!step || p0.Undefined)
        return;
    SetWindow(r, AdaptiveStep(data, step->alpha, StateBefore(a.OwnResults, a.Bar), 8, p0.Value));
    if (!r.Undefined)
        step->Store(a.Bar);
}

// Fama follows its own Mama chain: half Mama's factor towards Mama, seeded with the 13-bar
// average of the data.
void Fama(TargSet& a, TScriptValue& r) {
    IdataStream& data = *a.Args[0].Stream;
    IdataStream* mamaSeries = StateSeries(a, "mama");
    const TScriptValue fast = a.Args[1].Value, slow = a.Args[2].Value, p0 = data.GetCurrent();
    r = UndefinedValue();
    const auto step =
        fast.Undefined || slow.Undefined ? std::nullopt : AdaptiveAlpha(a, data, fast.Value, slow.Value);
    Window mama;
    if (step && !p0.Undefined)
        mama = AdaptiveStep(data, step->alpha, StateBefore(mamaSeries, a.Bar), 8, p0.Value);
    if (!mama)
        return;
    StoreState(mamaSeries, a.Bar, DefinedValue(*mama));
    step->Store(a.Bar);
    SetWindow(r, AdaptiveStep(data, 0.5 * step->alpha, StateBefore(a.OwnResults, a.Bar), 13, *mama));
}

double FamaStep(const TColumnCall& c, const double* d, int i, double alpha, double mama) {
    const double half = 0.5 * alpha, own = c.Out[i - 1];
    return half * mama + (1 - half) * (std::isnan(own) ? ColumnSMA(d, i, 13) : own);
}

// A bar reads the chain's series up to six bars back: they are kept as tails.
constexpr int kChainReach = 6;

// The column form from the chain tails, the factors and the Mama of another call over the same
// data: the tails are copied, and Fama steps with the shared factors.
void FromSharedChain(const TColumnCall& c, bool fama, const std::vector<const double*>& shared,
                     const std::array<TStateTail, kChainCount>& chain, const TStateTail& mamaSeries,
                     const double* d) {
    const int bars = c.To + 1;
    for (int x = 0; x < kChainCount; ++x)
        std::copy_n(shared[static_cast<size_t>(x)], bars - chain[x].From, chain[x].Values);
    const double *alpha = shared[kChainCount], *mama = shared[kChainCount + 1];
    if (!fama) {
        std::copy_n(mama, bars, c.Out);
        std::fill_n(mamaSeries.Values, bars - mamaSeries.From, kNoValue);
        return;
    }
    std::copy_n(mama + mamaSeries.From, bars - mamaSeries.From, mamaSeries.Values);
    for (int i = 0; i <= c.To; ++i)
        c.Out[i] = i <= 2 || std::isnan(mama[i]) ? kNoValue : FamaStep(c, d, i, alpha[i], mama[i]);
}

// The column form of Mama (fama false) and Fama: the chain is kept only on the bars whose
// average is defined, as per bar; a bar after one without it starts the chain from 0. The
// chain's last bars stay at hand in rings, its series written out as tails only.
bool AdaptiveColumns(const TColumnCall& c, bool fama) {
    double fast, slow;
    std::array<TStateTail, kChainCount> chain{};
    for (int x = 0; x < kChainCount; ++x)
        if (!(chain[x] = c.Tail(kChain[x], kChainReach)))
            return false;
    const TStateTail mamaSeries = c.Tail("mama");
    if (!c.Constant(1, fast) || !c.Constant(2, slow) || !mamaSeries)
        return false;
    const double* d = c.Arg(0);
    // Mama and Fama of the same data and factors run the same chain and the same Mama; the
    // chain is shared as tails, of the same bars.
    TColumnKey key{"adaptive", {d}, {fast, slow}};
    for (const TStateTail& t : chain)
        key.Values.push_back(t.From);
    if (const std::vector<const double*>* shared = c.Shared(key)) {
        FromSharedChain(c, fama, *shared, chain, mamaSeries, d);
        return true;
    }
    // Each bar's factor, and Fama's Mama, for a call sharing the chain.
    double *alphas = c.Scratch(), *mamas = fama ? c.Scratch() : c.Out;
    if (!alphas || !mamas)
        return false;
    constexpr int kRing = 8; // a power of two above the reach
    double ring[kChainCount][kRing];
    for (auto& r : ring)
        std::fill_n(r, kRing, kNoValue);
    double before = kNoValue; // the Mama of the bar before
    // After kChainReach bars kept in a row on data without an undefined value, a bar reads
    // defined values only: it skips the tests for missing ones.
    const bool dataDefined = !AnyUndefined(d, c.To + 1);
    int run = 0; // bars kept in a row before this one
    for (int i = 0; i <= c.To; ++i) {
        std::array<double, kChainCount> v{};
        double alpha = kNoValue, mama = kNoValue;
        if (dataDefined && run >= kChainReach) {
            const auto back = [&](ChainSeries x, int k) { return ring[x][(i - k) & (kRing - 1)]; };
            alpha = ChainStep(back, [&](int k) { return d[i - k]; }, fast, slow, v);
            mama = alpha * d[i] + (1 - alpha) * before;
        } else if (i > 2) {
            const bool previous = Defined(ring[kSmooth][(i - 1) & (kRing - 1)]);
            const auto back = [&](ChainSeries x, int k) {
                const double b = previous && i - k >= 0 ? ring[x][(i - k) & (kRing - 1)] : 0;
                return std::isnan(b) ? 0 : b;
            };
            const auto price = [&](int k) { return i - k >= 0 && Defined(d[i - k]) ? d[i - k] : 0.0; };
            alpha = ChainStep(back, price, fast, slow, v);
            if (Defined(d[i]))
                mama = alpha * d[i] + (1 - alpha) * (std::isnan(before) ? ColumnSMA(d, i, 8) : before);
        }
        const bool stored = Defined(mama);
        for (int x = 0; x < kChainCount; ++x) {
            // A value the per-bar path would refuse to store is its math error to report.
            if (stored && !std::isfinite(v[x]))
                return false;
            const double value = stored ? v[x] : kNoValue;
            ring[x][i & (kRing - 1)] = value;
            chain[x].Put(i, value);
        }
        before = mama;
        run = stored ? run + 1 : 0;
        alphas[i] = alpha;
        mamas[i] = mama;
        mamaSeries.Put(i, fama ? mama : kNoValue);
        if (fama)
            c.Out[i] = stored ? FamaStep(c, d, i, alpha, mama) : kNoValue;
    }
    std::vector<const double*> columns;
    for (const TStateTail& t : chain)
        columns.push_back(t.Values);
    columns.push_back(alphas);
    columns.push_back(mamas);
    c.Share(key, columns);
    return true;
}
bool MamaColumns(const TColumnCall& c) {
    return AdaptiveColumns(c, false);
}
bool FamaColumns(const TColumnCall& c) {
    return AdaptiveColumns(c, true);
}

void PrepareAdaptive(TFExprNode& node) {
    for (const char* name : kChain)
        DeclareState(node, name);
    DeclareState(node, "mama");
}

} // namespace

std::vector<TBuiltinImpl> AdaptiveBuiltins() {
    return {
        {"SAR", "VV", SarOfChart, PrepareSar, SarOfChartColumns},
        {"SAR", "SSSVV", SarOfSeries, PrepareSar, SarOfSeriesColumns},
        {"Mama", "SVV", Mama, PrepareAdaptive, MamaColumns},
        {"Fama", "SVV", Fama, PrepareAdaptive, FamaColumns},
    };
}

} // namespace korvane

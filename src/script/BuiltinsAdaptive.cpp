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
    // The Hilbert transform step of a value followed by the series' history.
    double Transform(double x, ChainSeries name, double g) const {
        return (0.0962 * x + 0.5769 * Back(name, 2) - 0.5769 * Back(name, 4) - 0.0962 * Back(name, 6)) * g;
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
    v[kSmooth] = (4 * price(0) + 3 * price(1) + 2 * price(2) + price(3)) / 10;
    const double g = 0.075 * c.Back(kPeriod, 1) + 0.54;
    v[kDetrender] = c.Transform(v[kSmooth], kSmooth, g);
    v[kQ1] = c.Transform(v[kDetrender], kDetrender, g);
    v[kI1] = c.Back(kDetrender, 3);
    const double jI = c.Transform(v[kI1], kI1, g), jQ = c.Transform(v[kQ1], kQ1, g);
    const double i2Before = c.Back(kI2, 1), q2Before = c.Back(kQ2, 1);
    v[kI2] = 0.2 * (v[kI1] - jQ) + 0.8 * i2Before;
    v[kQ2] = 0.2 * (v[kQ1] + jI) + 0.8 * q2Before;
    v[kRe] = 0.2 * (v[kI2] * i2Before + v[kQ2] * q2Before) + 0.8 * c.Back(kRe, 1);
    v[kIm] = 0.2 * (v[kI2] * q2Before - v[kQ2] * i2Before) + 0.8 * c.Back(kIm, 1);
    const double previousPeriod = c.Back(kPeriod, 1);
    double period = v[kIm] != 0 && v[kRe] != 0 ? 360 / Degrees(std::atan(v[kIm] / v[kRe])) : 0;
    period = std::min(period, 1.5 * previousPeriod);
    period = std::max(period, 0.67 * previousPeriod);
    period = std::clamp(period, 6.0, 50.0);
    v[kPeriod] = 0.2 * period + 0.8 * previousPeriod;
    v[kSmoothPeriod] = 0.33 * v[kPeriod] + 0.67 * c.Back(kSmoothPeriod, 1);
    v[kPhase] = v[kI1] != 0 ? Degrees(std::atan(v[kQ1] / v[kI1])) : 0;
    const double deltaPhase = std::max(c.Back(kPhase, 1) - v[kPhase], 1.0);
    return Adaptive{std::max(fast / deltaPhase, slow), v, c.series};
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

void PrepareAdaptive(TFExprNode& node) {
    for (const char* name : kChain)
        DeclareState(node, name);
    DeclareState(node, "mama");
}

} // namespace

std::vector<TBuiltinImpl> AdaptiveBuiltins() {
    return {
        {"SAR", "VV", SarOfChart, PrepareSar},
        {"SAR", "SSSVV", SarOfSeries, PrepareSar},
        {"Mama", "SVV", Mama, PrepareAdaptive},
        {"Fama", "SVV", Fama, PrepareAdaptive},
    };
}

} // namespace korvane

#include "script/BuiltinSupport.h"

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

const char* const kChain[] = {"Smooth", "Detrender", "Period", "Q1",           "I1",    "Q2",
                              "I2",     "Re",        "Im",     "SmoothPeriod", "Phase", "mama"};

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The chain's series of one call; X[k] counts a missing or undefined value as 0.
struct Chain {
    TargSet& a;
    IdataStream* Series(const char* name) const { return StateSeries(a, name); }
    double Back(const char* name, int k) const {
        IdataStream* s = Series(name);
        if (!s || a.Bar - k < 0 || s->SeekTo(a.Bar - k) != a.Bar - k)
            return 0;
        const TScriptValue v = s->GetCurrent();
        return v.Undefined ? 0 : v.Value;
    }
    // The Hilbert transform step of a value followed by the series' history.
    double Transform(double x, const char* name, double g) const {
        return (0.0962 * x + 0.5769 * Back(name, 2) - 0.5769 * Back(name, 4) - 0.0962 * Back(name, 6)) * g;
    }
};

// One step of the adaptive average: its smoothing factor and the chain's values of the bar,
// which are stored only for a bar whose average is defined.
struct Adaptive {
    double alpha;
    std::vector<std::pair<const char*, double>> values;
    void Store(TargSet& a) const {
        for (const auto& [name, v] : values)
            StoreState(StateSeries(a, name), a.Bar, DefinedValue(CheckedNumber(v)));
    }
};

// Empty before the data has four bars.
std::optional<Adaptive> AdaptiveAlpha(TargSet& a, IdataStream& data, double fast, double slow) {
    if (a.Bar <= 2)
        return std::nullopt;
    const Chain c{a};
    auto price = [&](int k) {
        const TScriptValue v = data.GetRelative(k);
        return v.Undefined ? 0.0 : v.Value;
    };
    const double smooth = (4 * price(0) + 3 * price(1) + 2 * price(2) + price(3)) / 10;
    const double g = 0.075 * c.Back("Period", 1) + 0.54;
    const double detrender = c.Transform(smooth, "Smooth", g);
    const double q1 = c.Transform(detrender, "Detrender", g);
    const double i1 = c.Back("Detrender", 3);
    const double jI = c.Transform(i1, "I1", g), jQ = c.Transform(q1, "Q1", g);
    const double i2 = 0.2 * (i1 - jQ) + 0.8 * c.Back("I2", 1);
    const double q2 = 0.2 * (q1 + jI) + 0.8 * c.Back("Q2", 1);
    const double re = 0.2 * (i2 * c.Back("I2", 1) + q2 * c.Back("Q2", 1)) + 0.8 * c.Back("Re", 1);
    const double im = 0.2 * (i2 * c.Back("Q2", 1) - q2 * c.Back("I2", 1)) + 0.8 * c.Back("Im", 1);
    const double previousPeriod = c.Back("Period", 1);
    double period = im != 0 && re != 0 ? 360 / Degrees(std::atan(im / re)) : 0;
    period = std::min(period, 1.5 * previousPeriod);
    period = std::max(period, 0.67 * previousPeriod);
    period = std::clamp(period, 6.0, 50.0);
    period = 0.2 * period + 0.8 * previousPeriod;
    const double smoothPeriod = 0.33 * period + 0.67 * c.Back("SmoothPeriod", 1);
    const double phase = i1 != 0 ? Degrees(std::atan(q1 / i1)) : 0;
    const double deltaPhase = std::max(c.Back("Phase", 1) - phase, 1.0);
    return Adaptive{std::max(fast / deltaPhase, slow),
                    {{"Smooth", smooth},
                     {"Detrender", detrender},
                     {"Q1", q1},
                     {"I1", i1},
                     {"Q2", q2},
                     {"I2", i2},
                     {"Re", re},
                     {"Im", im},
                     {"SmoothPeriod", smoothPeriod},
                     {"Phase", phase},
                     {"Period", period}}};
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
    const auto step = fast.Undefined || slow.Undefined ? std::nullopt : AdaptiveAlpha(a, data, fast.Value, slow.Value);
    if (!step || p0.Undefined)
        return;
    SetWindow(r, AdaptiveStep(data, step->alpha, StateBefore(a.OwnResults, a.Bar), 8, p0.Value));
    if (!r.Undefined)
        step->Store(a);
}

// Fama follows its own Mama chain: half Mama's factor towards Mama, seeded with the 13-bar
// average of the data.
void Fama(TargSet& a, TScriptValue& r) {
    IdataStream& data = *a.Args[0].Stream;
    IdataStream* mamaSeries = StateSeries(a, "mama");
    const TScriptValue fast = a.Args[1].Value, slow = a.Args[2].Value, p0 = data.GetCurrent();
    r = UndefinedValue();
    const auto step = fast.Undefined || slow.Undefined ? std::nullopt : AdaptiveAlpha(a, data, fast.Value, slow.Value);
    Window mama;
    if (step && !p0.Undefined)
        mama = AdaptiveStep(data, step->alpha, StateBefore(mamaSeries, a.Bar), 8, p0.Value);
    if (!mama)
        return;
    StoreState(mamaSeries, a.Bar, DefinedValue(*mama));
    step->Store(a);
    SetWindow(r, AdaptiveStep(data, 0.5 * step->alpha, StateBefore(a.OwnResults, a.Bar), 13, *mama));
}

void PrepareAdaptive(TFExprNode& node) {
    for (const char* name : kChain)
        DeclareState(node, name);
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

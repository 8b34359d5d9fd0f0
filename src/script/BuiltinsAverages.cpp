#include "script/BuiltinSupport.h"
#include "script/ExprTree.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace korvane {

namespace {

// s(k) for k = offset .. offset + n - 1 summed with weights; empty when a value is undefined.
template <class Weight> Window WeightedSum(IdataStream& s, int n, int offset, Weight weight) {
    double sum = 0;
    if (offset == 0)
        if (const double* w = s.Back(n)) {
            for (int k = 0; k < n; ++k) {
                const double v = w[n - 1 - k];
                if (std::isnan(v))
                    return std::nullopt;
                sum += weight(k) * v;
            }
            return sum;
        }
    for (int k = 0; k < n; ++k) {
        const TScriptValue v = s.GetRelative(offset + k);
        if (v.Undefined)
            return std::nullopt;
        sum += weight(k) * v.Value;
    }
    return sum;
}

Window SMAo(IdataStream& s, int n, int offset) {
    if (n < 1)
        return std::nullopt;
    const Window sum = WeightedSum(s, n, offset, [](int) { return 1.0; });
    return sum ? Window(*sum / n) : std::nullopt;
}

// Exponential average seeded with the simple average; own stands on the previous result.
Window EMA(IdataStream& s, int n, IdataStream* own) {
    return EmaStep(s, n, own ? own->GetCurrent() : UndefinedValue());
}

// The moving average of one method; own: the previous results (exponential), trig: the state
// series of the triangular method.
Window MovingAverage(IdataStream& s, int p, int method, IdataStream* own, IdataStream* trig) {
    switch (method) {
    case 1: {
        const double weights = double(p) * (double(p) + 1) / 2; // a period of a million overflows int
        if (weights == 0)
            return std::nullopt;
        const Window sum = WeightedSum(s, p, 0, [p](int k) { return double(p - k); });
        return sum ? Window(*sum / weights) : std::nullopt;
    }
    case 2:
        return EMA(s, p, own);
    case 3: {
        // The sine weights sum to exactly 0 for these periods; rounding would hide it.
        if (p <= 0 || p % 12 == 0 || p % 12 == 11 || p > s.CurrentIndex() + 1)
            return std::nullopt;
        auto weight = [](int k) { return std::sin(30.0 * (k + 1) * std::numbers::pi / 180.0); };
        double weights = 0;
        for (int k = 0; k < p; ++k)
            weights += weight(k);
        const Window sum = WeightedSum(s, p, 0, weight);
        return sum ? Window(*sum / weights) : std::nullopt;
    }
    case 4: {
        const auto a = static_cast<int>((int64_t{p} + 1) / 2), b = static_cast<int>((int64_t{p} + 2) / 2);
        if (!trig)
            return std::nullopt;
        const Window first = SMA(s, a);
        AppendAtEnd(*trig, first ? DefinedValue(*first) : UndefinedValue());
        if (a <= 0 || b <= 0)
            return std::nullopt;
        return SMA(*trig, b);
    }
    case 5: {
        if (p <= 0)
            return std::nullopt;
        // Weighted so that the result is the regression line's value at the current bar.
        const double shift = (p - 2) / 3.0;
        const Window sum = WeightedSum(s, p, 0, [p, shift](int k) { return (p - 1 - k) - shift; });
        return sum ? Window(6.0 / ((p + 1.0) * p) * *sum) : std::nullopt;
    }
    default:
        return p == 0 ? std::nullopt : SMA(s, p);
    }
}

void Mov(TargSet& a, TScriptValue& r) {
    const int method = Periods(a.Args[2].Value.Value);
    SetWindow(r, MovingAverage(*a.Args[0].Stream, Periods(a.Args[1].Value.Value), method, a.OwnResults,
                               method == 4 ? StateSeries(a, "Trig") : nullptr));
}

void PrepareTrig(TFExprNode& node) {
    DeclareState(node, "Trig");
}
void PrepareTop(TFExprNode& node) {
    DeclareState(node, "maHistoryTOP");
}
void PrepareBottom(TFExprNode& node) {
    DeclareState(node, "maHistoryBOT");
}

void Sum(TargSet& a, TScriptValue& r) {
    const TScriptValue periods = a.Args[1].Value;
    int n = periods.Undefined ? 0 : Periods(periods.Value);
    if (n < 1 || !a.Args[0].Stream) {
        r = UndefinedValue();
        return;
    }
    // Bars before the first one are undefined and skipped: no need to walk them.
    n = std::min(n, a.Args[0].Stream->CurrentIndex() + 1);
    double sum = 0;
    if (const double* w = a.Args[0].Stream->Back(n)) {
        for (int k = 0; k < n; ++k)
            if (const double v = w[n - 1 - k]; !std::isnan(v))
                sum += v;
    } else {
        for (int k = 0; k < n; ++k)
            if (const TScriptValue v = a.Args[0].Stream->GetRelative(k); !v.Undefined)
                sum += v.Value;
    }
    SetWindow(r, sum);
}

void Cum(TargSet& a, TScriptValue& r) {
    IdataStream& s = *a.Args[0].Stream;
    const int n = s.CurrentIndex() + 1;
    double sum = 0;
    for (int k = 0; k < n; ++k)
        if (const TScriptValue v = s.GetRelative(k); !v.Undefined)
            sum += v.Value;
    SetWindow(r, sum);
}

void Wilders(TargSet& a, TScriptValue& r) {
    SetWindow(r, EMA(*a.Args[0].Stream, 2 * Periods(a.Args[1].Value.Value) - 1, a.OwnResults));
}

// Population deviation of y around c over p bars; 0 when it is only rounding against c.
Window Deviation(IdataStream& y, int p, double c) {
    if (p < 1)
        return std::nullopt;
    double sum = 0;
    if (const double* w = y.Back(p)) {
        for (int k = 0; k < p; ++k) {
            const double v = w[p - 1 - k];
            if (std::isnan(v))
                return std::nullopt;
            sum += (v - c) * (v - c);
        }
        return DeviationOf(sum, p, c);
    }
    for (int k = 0; k < p; ++k) {
        const TScriptValue v = y.GetRelative(k);
        if (v.Undefined)
            return std::nullopt;
        sum += (v.Value - c) * (v.Value - c);
    }
    return DeviationOf(sum, p, c);
}

// Every one of s(0) .. s(n - 1) equal to s(0).
bool Flat(IdataStream& s, int n) {
    const double first = s.GetRelative(0).Value;
    if (const double* w = s.Back(n))
        return std::all_of(w, w + n, [first](double v) { return v == first; });
    for (int k = 1; k < n; ++k)
        if (s.GetRelative(k).Value != first)
            return false;
    return true;
}

// The average of equal values is that value, however the sum rounded: no deviation at all.
Window Stdev(IdataStream& s, int p) {
    const Window m = SMA(s, p);
    if (!m)
        return std::nullopt;
    return Flat(s, p) ? Window(0.0) : Deviation(s, p, *m);
}

void Stdev2(TargSet& a, TScriptValue& r) {
    SetWindow(r, Stdev(*a.Args[0].Stream, Periods(a.Args[1].Value.Value)));
}

// The centre of the typed deviations: the series itself stands in for the average's own
// previous results.
void StdevTyped(TargSet& a, TScriptValue& r, IdataStream& y) {
    IdataStream& s = *a.Args[0].Stream;
    const int p = Periods(a.Args[1].Value.Value);
    const int method = Periods(a.Args[2].Value.Value);
    const Window c = MovingAverage(s, p, method, &s, method == 4 ? StateSeries(a, "Trig") : nullptr);
    SetWindow(r, c ? Deviation(y, p, *c) : std::nullopt);
}
void Stdev3(TargSet& a, TScriptValue& r) {
    StdevTyped(a, r, *a.Args[0].Stream);
}
void Stdev4(TargSet& a, TScriptValue& r) {
    StdevTyped(a, r, *a.Args[3].Stream);
}

void Band(TargSet& a, TScriptValue& r, const char* series, double side) {
    r = UndefinedValue();
    IdataStream* history = StateSeries(a, series);
    const TScriptValue periods = a.Args[1].Value, method = a.Args[2].Value, deviations = a.Args[3].Value;
    if (!history || periods.Undefined || method.Undefined) {
        if (history)
            AppendAtEnd(*history, UndefinedValue());
        return;
    }
    const int p = Periods(periods.Value);
    const int m = Periods(method.Value);
    const Window c = MovingAverage(*a.Args[0].Stream, p, m, history, nullptr);
    AppendAtEnd(*history, c ? DefinedValue(*c) : UndefinedValue());
    if (!c || deviations.Undefined)
        return;
    const Window sigma = Deviation(*a.Args[0].Stream, p, *c);
    if (sigma)
        SetWindow(r, *c + side * deviations.Value * *sigma);
}
void BandTop(TargSet& a, TScriptValue& r) {
    Band(a, r, "maHistoryTOP", 1);
}
void BandBottom(TargSet& a, TScriptValue& r) {
    Band(a, r, "maHistoryBOT", -1);
}

void Blines(TargSet& a, TScriptValue& r) {
    const TScriptValue c = ArgValue(a.Args[1]);
    const Window sigma =
        c.Undefined ? std::nullopt : Deviation(*a.Args[0].Stream, Periods(a.Args[2].Value.Value), c.Value);
    if (!sigma) {
        r = UndefinedValue();
        return;
    }
    const double side = Periods(a.Args[4].Value.Value) != 0 ? -1 : 1;
    SetWindow(r, c.Value + side * a.Args[3].Value.Value * *sigma);
}

struct Fit {
    double slope, value;
};

// Least squares over the last n bars at positions X - k.
std::optional<Fit> Regression(IdataStream& s, int n) {
    const double x = s.CurrentIndex() + 1;
    double st = 0, stt = 0, sy = 0, sty = 0;
    for (int k = 0; k < n; ++k) {
        const TScriptValue v = s.GetRelative(k);
        if (v.Undefined)
            return std::nullopt;
        const double t = x - k;
        st += t;
        stt += t * t;
        sy += v.Value;
        sty += t * v.Value;
    }
    const double d = n * stt - st * st;
    if (n < 1 || std::fabs(d) <= 1e-12)
        return std::nullopt;
    const double b = (n * sty - st * sy) / d;
    return Fit{b, x * b + (sy - st * b) / n};
}

void LinRegSlope(TargSet& a, TScriptValue& r) {
    const auto fit = Regression(*a.Args[0].Stream, Periods(a.Args[1].Value.Value));
    SetWindow(r, fit ? Window(fit->slope) : std::nullopt);
}

void LinReg(TargSet& a, TScriptValue& r) {
    const auto fit = Regression(*a.Args[0].Stream, Periods(a.Args[1].Value.Value));
    SetWindow(r, fit ? Window(fit->value) : std::nullopt);
}

// Standard error of the regression: the residual spread with n - 2 degrees of freedom.
void StandardError(TargSet& a, TScriptValue& r) {
    IdataStream& s = *a.Args[0].Stream;
    const int n = Periods(a.Args[1].Value.Value);
    const Window sigma = Stdev(s, n);
    const auto fit = Regression(s, n);
    if (!sigma || !fit || n <= 2) {
        r = UndefinedValue();
        return;
    }
    const double sampleVariance = *sigma * *sigma * n / (n - 1);
    const double v =
        (sampleVariance * (n - 1) - (double(n) * n * n - n) * fit->slope * fit->slope / 12) / (n - 2);
    SetWindow(r, v > 0 ? std::sqrt(v) : 0.0);
}

void CMO(TargSet& a, TScriptValue& r) {
    IdataStream& s = *a.Args[0].Stream;
    const int n = Periods(a.Args[1].Value.Value);
    r = UndefinedValue();
    if (n < 1)
        return;
    double up = 0, down = 0;
    for (int k = 0; k < n; ++k) {
        const TScriptValue x0 = s.GetRelative(k), x1 = s.GetRelative(k + 1);
        if (x0.Undefined || x1.Undefined)
            return;
        up += std::max(x0.Value - x1.Value, 0.0);
        down += std::max(x1.Value - x0.Value, 0.0);
    }
    const double u = up / n, w = down / n;
    if (std::fabs(u + w) > 1e-16)
        SetWindow(r, 100 * (u - w) / (u + w));
}

void ROC(TargSet& a, TScriptValue& r) {
    IdataStream& s = *a.Args[0].Stream;
    const TScriptValue x0 = s.GetRelative(0), xp = s.GetRelative(Periods(a.Args[1].Value.Value));
    r = UndefinedValue();
    if (x0.Undefined || xp.Undefined)
        return;
    if (Periods(a.Args[2].Value.Value) == 0)
        SetWindow(r, x0.Value - xp.Value);
    else if (std::fabs(xp.Value) > 1e-12)
        SetWindow(r, (x0.Value - xp.Value) * 100 / xp.Value);
}

void DPO(TargSet& a, TScriptValue& r) {
    r = UndefinedValue();
    IdataStream* close = DataArrayAtBar(a, "CLOSE");
    const int p = Periods(a.Args[0].Value.Value);
    if (!close || p < 1)
        return;
    const TScriptValue c = close->GetCurrent();
    const Window centre = SMAo(*close, p, -(p / 2 + 1));
    if (!c.Undefined && centre)
        SetWindow(r, c.Value - *centre);
}

// Average gain (up) or loss of the bar-to-bar changes.
void MovingChange(TargSet& a, TScriptValue& r, bool up) {
    IdataStream& s = *a.Args[0].Stream;
    const int p = Periods(a.Args[1].Value.Value);
    const int method = Periods(a.Args[2].Value.Value);
    auto change = [&](int k) -> Window {
        const TScriptValue x0 = s.GetRelative(k), x1 = s.GetRelative(k + 1);
        if (x0.Undefined || x1.Undefined)
            return std::nullopt;
        return std::max(up ? x0.Value - x1.Value : x1.Value - x0.Value, 0.0);
    };
    const TScriptValue previous = a.OwnResults ? a.OwnResults->GetCurrent() : UndefinedValue();
    if (method == 1 && !previous.Undefined) {
        const Window u = change(0);
        SetWindow(r, u ? Window(((p - 1) * previous.Value + *u) / p) : std::nullopt);
        return;
    }
    if (p < 1) {
        r = UndefinedValue();
        return;
    }
    double sum = 0;
    for (int k = 0; k < p; ++k) {
        const Window u = change(k);
        if (!u) {
            r = UndefinedValue();
            return;
        }
        sum += *u;
    }
    SetWindow(r, sum / p);
}
void MAupP(TargSet& a, TScriptValue& r) {
    MovingChange(a, r, true);
}
void MAdownP(TargSet& a, TScriptValue& r) {
    MovingChange(a, r, false);
}

} // namespace

Window SMA(IdataStream& s, int n) {
    return SMAo(s, n, 0);
}

Window EmaStep(IdataStream& s, int n, const TScriptValue& previous, double factor) {
    if (previous.Undefined)
        return SMA(s, n);
    const TScriptValue x = s.GetCurrent();
    if (x.Undefined)
        return std::nullopt;
    const double k = factor != 0 ? factor : 2.0 / (n + 1);
    return x.Value * k + (1 - k) * previous.Value;
}

TScriptValue StateBefore(IdataStream* state, int bar) {
    if (!state || bar < 1 || state->SeekTo(bar - 1) != bar - 1)
        return UndefinedValue();
    return state->GetCurrent();
}

void StoreState(IdataStream* state, int bar, const TScriptValue& value) {
    if (!state)
        return;
    CutAfter(*state, bar - 1);
    while (state->LastIndex() < bar - 1)
        AppendAtEnd(*state, UndefinedValue());
    AppendAtEnd(*state, value);
}

std::vector<TBuiltinImpl> AverageBuiltins() {
    return {
        {"mov", "SVV", Mov, PrepareTrig},
        {"sum", "SV", Sum, nullptr},
        {"cum", "S", Cum, nullptr},
        {"Wilders", "SV", Wilders, nullptr},
        {"Stdev", "SV", Stdev2, nullptr},
        {"Stdev", "SVVS", Stdev4, PrepareTrig},
        {"Stdev", "SVV", Stdev3, PrepareTrig},
        {"bbandtop", "SVVV", BandTop, PrepareTop},
        {"bbandbot", "SVVV", BandBottom, PrepareBottom},
        {"Blines", "SSVVV", Blines, nullptr},
        {"LinRegSlope", "SV", LinRegSlope, nullptr},
        {"LinReg", "SV", LinReg, nullptr},
        {"STE", "SV", StandardError, nullptr},
        {"CMO", "SV", CMO, nullptr},
        {"ROC", "SVV", ROC, nullptr},
        {"DPO", "V", DPO, nullptr},
        {"MAupP", "SVV", MAupP, nullptr},
        {"MAdownP", "SVV", MAdownP, nullptr},
    };
}

} // namespace korvane

#pragma once
#include "core/Rounding.h"
#include "script/BuiltinCatalogue.h"
#include "script/ColumnCall.h"
#include "script/ExprArg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace korvane {

// Helpers shared by the built-in computations.

// An argument's value at the bar: its stream's current value when it has one.
inline TScriptValue ArgValue(const TexprArg& a) {
    return a.Stream ? a.Stream->GetCurrent() : a.Value;
}

// A count or period from a value: rounded, ties to even, clamped to a sane range.
inline int Periods(double v) {
    return static_cast<int>(RoundHalfEven(std::clamp(v, -1e9, 1e9)));
}

// The data array of that name in the table, looked up once per call node (entries are never
// removed while the node lives); null when none.
inline TexprDataProvider* FoundArray(const TargSet& args, const TVarSet* table, const char* name) {
    if (!table)
        return nullptr;
    for (const TargSet::TFound& f : args.Found)
        if (f.Name == name && f.Table == table)
            return f.Array;
    TexprDataProvider* d = table->FindDataArray(name);
    if (d)
        args.Found.push_back({table, name, d});
    return d;
}

// The state series of that name declared by the call's prepare step.
inline IdataStream* StateSeries(const TargSet& args, const char* name) {
    TexprDataProvider* d = FoundArray(args, args.StateTable, name);
    return d ? d->Stream : nullptr;
}

// The named data array standing on the bar being computed; null when the script has none.
// Only the built-ins that read arrays by name position them, so other calls pay nothing.
inline IdataStream* DataArrayAtBar(const TargSet& args, const char* name) {
    TexprDataProvider* d = FoundArray(args, args.DataArrays, name);
    if (!d || !d->Stream)
        return nullptr;
    d->Stream->SeekTo(args.Bar);
    return d->Stream;
}

// Declares one state series on a call node.
void DeclareState(TFExprNode& node, const char* name);

using Window = std::optional<double>; // empty: undefined

inline void SetWindow(TScriptValue& r, const Window& w) {
    r = w ? DefinedValue(CheckedNumber(*w)) : UndefinedValue();
}

inline Window WindowOf(const TScriptValue& v) {
    return v.Undefined ? std::nullopt : Window(v.Value);
}

// a / b; empty when either is or when b is too close to 0 to divide by.
inline Window Divide(const Window& a, const Window& b) {
    if (!a || !b || std::fabs(*b) <= ArgEpsilon)
        return std::nullopt;
    return *a / *b;
}

// A spread (a deviation, a range) that is only rounding against the level it was measured
// around: the average of equal decimal prices misses them by an ulp or so, and dividing by what
// that leaves would give noise. A few ulps of the level.
inline bool NegligibleSpread(double spread, double level) {
    return spread <= 8 * std::numeric_limits<double>::epsilon() * std::fabs(level);
}

// The population deviation from the sum of squared differences around c over n values.
inline double DeviationOf(double squares, int n, double c) {
    const double sigma = std::sqrt(squares / n);
    return NegligibleSpread(sigma, c) ? 0.0 : sigma;
}

// "True" in the language: defined and not 0.
inline bool IsTrue(const TScriptValue& v) {
    return !v.Undefined && v.Value != 0;
}

// The simple average of s(0) .. s(n - 1); empty when n < 1 or a value is undefined.
Window SMA(IdataStream& s, int n);
// One exponential step from the previous result, seeded with SMA(s, n) while there is none;
// the factor is 2 / (n + 1) unless given.
Window EmaStep(IdataStream& s, int n, const TScriptValue& previous, double factor = 0);
// The greatest / least of s(0) .. s(n - 1); s(0) alone when n <= 1; empty when one is undefined.
Window MaxOf(IdataStream& s, int n);
Window MinOf(IdataStream& s, int n);

// The value a state series holds for the bar before this one (undefined when none).
TScriptValue StateBefore(IdataStream* state, int bar);
// Stores the state of this bar, filling any bar a skipped call left without one.
void StoreState(IdataStream* state, int bar, const TScriptValue& value);

// The extremes of the windows of n bars ending at each bar pushed in turn (a monotone queue):
// each bar is pushed and dropped once, whatever n.
// Queues given back by the sliding extremes of the calculating thread, so that a long series
// takes no fresh memory on every calculation.
inline std::vector<std::vector<int>>& SpareQueues() {
    thread_local std::vector<std::vector<int>> spare;
    return spare;
}

template <class Better> class SlidingExtreme {
public:
    SlidingExtreme(const double* x, int n, int capacity) : x_(x), n_(n) {
        if (!SpareQueues().empty()) {
            queue_ = std::move(SpareQueues().back());
            SpareQueues().pop_back();
        }
        queue_.resize(static_cast<size_t>(std::max(capacity, 0)));
    }
    ~SlidingExtreme() { SpareQueues().push_back(std::move(queue_)); }
    SlidingExtreme(const SlidingExtreme&) = delete;
    SlidingExtreme& operator=(const SlidingExtreme&) = delete;
    // Adds bar j; answers the latest bar holding the extreme of the bars pushed since the last
    // Clear among j - n + 1 .. j (ties move to the more recent bar).
    int Push(int j) {
        while (tail_ > head_ && !Better()(x_[queue_[tail_ - 1]], x_[j]))
            --tail_;
        queue_[tail_++] = j;
        if (queue_[head_] <= j - n_)
            ++head_;
        return queue_[head_];
    }
    void Clear() { head_ = tail_ = 0; }
    // Forgets the bars before first.
    void DropBefore(int first) {
        while (tail_ > head_ && queue_[head_] < first)
            ++head_;
    }
    int Front() const { return queue_[head_]; }

private:
    const double* x_;
    int n_;
    std::vector<int> queue_;
    size_t head_ = 0, tail_ = 0;
};

// Column forms of the helpers above for the column computations: NaN where they are empty.
// The simple average of x[i - n + 1] .. x[i], added newest first as SMA does. Inline: the
// oscillators add several windows per bar, which then overlap.
inline double ColumnSMA(const double* x, int i, int n) {
    if (n < 1 || i - n + 1 < 0)
        return NAN;
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += x[i - k];
    return sum / n;
}
// SumOf: the simple average times n, as the per-bar oscillators compute it.
inline double ColumnSumOf(const double* x, int i, int n) {
    return ColumnSMA(x, i, n) * n;
}
inline double ColumnEmaStep(const double* x, int i, int n, double previous, double factor = 0) {
    if (std::isnan(previous))
        return ColumnSMA(x, i, n);
    const double k = factor != 0 ? factor : 2.0 / (n + 1);
    return std::isnan(x[i]) ? NAN : x[i] * k + (1 - k) * previous;
}
inline double ColumnDivide(double a, double b) {
    return std::isnan(a) || !(std::fabs(b) > ArgEpsilon) ? NAN : a / b;
}
// MaxOf / MinOf of the n bars ending at each bar 0 .. last into out.
void ColumnExtremes(const double* x, int last, int n, bool greatest, double* out);

std::vector<TBuiltinImpl> MathBuiltins();
std::vector<TBuiltinImpl> AverageBuiltins();
std::vector<TBuiltinImpl> ReferenceBuiltins();
std::vector<TBuiltinImpl> ExtremeBuiltins();
std::vector<TBuiltinImpl> SignalBuiltins();
std::vector<TBuiltinImpl> OscillatorBuiltins();
std::vector<TBuiltinImpl> PatternBuiltins();
std::vector<TBuiltinImpl> AdaptiveBuiltins();
std::vector<TBuiltinImpl> CalendarBuiltins();
std::vector<TBuiltinImpl> TradingInfoBuiltins();

} // namespace korvane

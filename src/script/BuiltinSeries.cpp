#include "script/BuiltinSeries.h"

#include "script/BuiltinSupport.h"
#include "script/ExprTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

constexpr double kUndefined = NAN;

// For each bar i from..to: finish(i, sum) where sum adds term(i, k) for k = 0 .. n - 1 in that
// order, as the per-bar path does; NaN for a bar whose window reaches into the leading
// undefined run or before the first bar. Four bars go together so that their additions overlap.
template <class Term, class Finish> void EachWindow(const TSeriesCall& c, int n, Term term, Finish finish) {
    double* out = c.Out - c.From;
    const int64_t first = std::max<int64_t>(c.From, int64_t{c.Leading} + n - 1);
    int i = c.From;
    for (; i <= c.To && i < first; ++i)
        out[i] = kUndefined;
    for (; i + 3 <= c.To; i += 4) {
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int k = 0; k < n; ++k) {
            s0 += term(i, k);
            s1 += term(i + 1, k);
            s2 += term(i + 2, k);
            s3 += term(i + 3, k);
        }
        out[i] = finish(i, s0);
        out[i + 1] = finish(i + 1, s1);
        out[i + 2] = finish(i + 2, s2);
        out[i + 3] = finish(i + 3, s3);
    }
    for (; i <= c.To; ++i) {
        double sum = 0;
        for (int k = 0; k < n; ++k)
            sum += term(i, k);
        out[i] = finish(i, sum);
    }
}

void Simple(const TSeriesCall& c, int n) {
    const double* x = c.Input;
    EachWindow(
        c, n, [x](int i, int k) { return x[i - k]; }, [n](int, double sum) { return sum / n; });
}

void Weighted(const TSeriesCall& c, int n) {
    const double* x = c.Input;
    const double weights = double(n) * (double(n) + 1) / 2;
    EachWindow(
        c, n, [x, n](int i, int k) { return double(n - k) * x[i - k]; },
        [weights](int, double sum) { return sum / weights; });
}

// The simple average of the n bars ending at i; NaN when one is undefined or missing.
double SimpleAt(const TSeriesCall& c, int i, int n) {
    if (int64_t{i} - n + 1 < c.Leading)
        return kUndefined;
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += c.Input[i - k];
    return sum / n;
}

// Seeded with the simple average wherever the previous result is undefined (or overflowed, which
// the per-bar path turns into undefined), as per bar.
void Exponential(const TSeriesCall& c, int n) {
    const double k = 2.0 / (n + 1);
    double previous = c.Before;
    for (int i = c.From; i <= c.To; ++i) {
        const double r = std::isfinite(previous) ? c.Input[i] * k + (1 - k) * previous : SimpleAt(c, i, n);
        c.Out[i - c.From] = r;
        previous = r;
    }
}

bool MovSeries(const TSeriesCall& c) {
    const int n = Periods(c.Args[0]);
    if (n < 1)
        return false;
    switch (Periods(c.Args[1])) {
    case 1:
        Weighted(c, n);
        return true;
    case 2:
        Exponential(c, n);
        return true;
    case 3:
    case 4:
    case 5:
        return false;
    default:
        Simple(c, n);
        return true;
    }
}

bool StdevSeries(const TSeriesCall& c) {
    const int n = Periods(c.Args[0]);
    if (n < 1)
        return false;
    Simple(c, n);
    const double* x = c.Input;
    const double* mean = c.Out - c.From;
    EachWindow(
        c, n, [x, mean](int i, int k) { return (x[i - k] - mean[i]) * (x[i - k] - mean[i]); },
        [n](int, double sum) { return std::sqrt(sum / n); });
    return true;
}

// The constant value of an argument node; false when it is not a defined constant.
bool ConstantOf(const TExprNode& node, double& value) {
    TScriptValue v;
    if (node.Kind == nkNumber)
        v = node.Literal;
    else if (node.Kind == nkConstant)
        v = static_cast<const TVarExprNode&>(node).Constant->Value;
    else
        return false;
    value = v.Value;
    return !v.Undefined && !node.HistoryStream;
}

// Bars 0 .. to of a stream as doubles, NaN where undefined; answers the leading undefined run.
int ReadSeries(IdataStream& s, int to, std::vector<double>& out) {
    out.resize(static_cast<size_t>(to + 1));
    double* x = out.data();
    if (const TScriptValue* all = s.SeekTo(to) == to ? s.Back(to + 1) : nullptr) {
        for (int i = 0; i <= to; ++i)
            x[i] = all[i].Undefined ? kUndefined : all[i].Value;
    } else {
        for (int i = 0; i <= to; ++i) {
            s.SeekTo(i);
            const TScriptValue v = s.GetCurrent();
            x[i] = v.Undefined ? kUndefined : v.Value;
        }
    }
    int leading = 0;
    while (leading <= to && std::isnan(x[leading]))
        ++leading;
    return leading;
}

} // namespace

TSeriesEvaluator SeriesEvaluatorOf(const char* name, const char* kinds) {
    struct Row {
        const char* Name;
        const char* Kinds;
        TSeriesEvaluator Series;
    };
    static const Row rows[] = {{"mov", "SVV", MovSeries}, {"Stdev", "SV", StdevSeries}};
    for (const Row& r : rows)
        if (std::strcmp(r.Name, name) == 0 && std::strcmp(r.Kinds, kinds) == 0)
            return r.Series;
    return nullptr;
}

bool IsWholeSeriesRoot(const TExprNode& root) {
    if (root.Kind != nkCall || !root.HistoryStream || root.ExternalHistory)
        return false;
    const auto& call = static_cast<const TFExprNode&>(root);
    if (call.IsUserFunction || !call.Function || !call.Function->Series || call.ChildCount() < 1 ||
        call.ChildCount() > 3)
        return false;
    const TExprNode& series = call.Child(0);
    if (series.Kind != nkDataArray || !static_cast<const TDPExprNode&>(series).Array->Stream)
        return false;
    double unused;
    for (int k = 1; k < call.ChildCount(); ++k)
        if (!ConstantOf(call.Child(k), unused))
            return false;
    return true;
}

bool PrepareWholeSeries(TExprNode& root, int from, int to, std::vector<double>& input,
                        std::vector<double>& out) {
    auto& call = static_cast<TFExprNode&>(root);
    IdataStream& own = *root.HistoryStream;
    CutAfter(own, from - 1);
    out.resize(static_cast<size_t>(to - from + 1));
    TSeriesCall c;
    c.Leading = ReadSeries(*static_cast<TDPExprNode&>(call.Child(0)).Array->Stream, to, input);
    c.Input = input.data();
    for (int k = 1; k < call.ChildCount(); ++k)
        ConstantOf(call.Child(k), c.Args[k - 1]);
    const TScriptValue before = StateBefore(&own, from);
    c.Before = before.Undefined ? kUndefined : before.Value;
    c.From = from;
    c.To = to;
    c.Out = out.data();
    if (call.Function->Series(c))
        return true;
    out.clear();
    return false;
}

TScriptValue AppendPrepared(TExprNode& root, int bar, double value) {
    if (!std::isfinite(value))
        return EvaluateAtBar(root, bar, false);
    const TScriptValue v = DefinedValue(value);
    AppendAtEnd(*root.HistoryStream, v);
    return v;
}

TScriptValue AppendWholeSeries(TExprNode& root, int from, int to, const std::vector<double>& out) {
    IdataStream& own = *root.HistoryStream;
    TScriptValue last = UndefinedValue();
    for (int i = from; i <= to;) {
        // Defined results in runs; each undefined one as the per-bar path computes it.
        if (const int n = own.AppendDefined(&out[static_cast<size_t>(i - from)], to - i + 1); n > 0) {
            i += n;
            last = DefinedValue(out[static_cast<size_t>(i - 1 - from)]);
        } else {
            last = EvaluateAtBar(root, i++, false);
        }
    }
    return last;
}

} // namespace korvane

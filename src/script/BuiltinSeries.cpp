#include "script/BuiltinSeries.h"

#include "script/BuiltinSupport.h"
#include "script/ExprColumns.h"
#include "script/ExprTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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
    // The length of the run of equal defined values ending at each bar: a window inside one is flat.
    std::vector<int> run(static_cast<size_t>(c.To + 1));
    for (int i = 0; i <= c.To; ++i)
        run[static_cast<size_t>(i)] =
            std::isnan(x[i]) ? 0 : (i > 0 && x[i] == x[i - 1] ? run[static_cast<size_t>(i - 1)] + 1 : 1);
    EachWindow(
        c, n, [x, mean](int i, int k) { return (x[i - k] - mean[i]) * (x[i - k] - mean[i]); },
        [n, mean, &run](int i, double sum) {
            return run[static_cast<size_t>(i)] >= n ? 0.0 : DeviationOf(sum, n, mean[i]);
        });
    return true;
}

// The window look-backs: for each bar the extreme of the n bars ending at it and the latest bar
// holding it (Mid: the greatest and the least); NaN where a bar from i - reach to i is undefined
// or missing (the per-bar path decides there).
enum class ExtremeKind { Value, Mid, Bars, Aroon };

template <ExtremeKind Kind, class Better> void WindowExtremes(const TSeriesCall& c, int n, int reach) {
    const double* x = c.Input;
    const int first = std::max(0, c.From - reach - 1);
    SlidingExtreme<Better> best(x, n, c.To - first + 1);
    SlidingExtreme<std::less<double>> least(x, n, Kind == ExtremeKind::Mid ? c.To - first + 1 : 0);
    int lastUndefined = -1, previousAt = -1;
    for (int i = first; i <= c.To; ++i) {
        if (std::isnan(x[i])) {
            lastUndefined = i;
            best.Clear();
            least.Clear();
            if (i >= c.From)
                c.Out[i - c.From] = kUndefined;
            continue;
        }
        const int at = best.Push(i);
        const int lowAt = Kind == ExtremeKind::Mid ? least.Push(i) : 0;
        const int before = previousAt;
        previousAt = at;
        if (i < c.From)
            continue;
        double& out = c.Out[i - c.From];
        if (i - reach < 0 || lastUndefined >= i - reach) {
            out = kUndefined;
            continue;
        }
        const double m = x[at];
        if constexpr (Kind == ExtremeKind::Value) {
            out = m;
        } else if constexpr (Kind == ExtremeKind::Mid) {
            out = x[lowAt] + (m - x[lowAt]) / 2;
        } else if constexpr (Kind == ExtremeKind::Bars) {
            out = i - at;
        } else {
            // The bar itself does not count: the latest equal bar back to one past the window,
            // which the previous window's extreme gives unless that bar lies beyond this one's.
            int k = i - at;
            if (k == 0) {
                k = -1;
                if (x[before] == m) {
                    k = i - before;
                } else if (Better()(x[before], m)) {
                    for (int back = 1; back < n; ++back)
                        if (x[i - back] == m) {
                            k = back;
                            break;
                        }
                }
            }
            out = (n - std::max(k, 0)) * 100.0 / n;
        }
    }
}

template <ExtremeKind Kind, class Better> bool WindowSeries(const TSeriesCall& c) {
    if constexpr (Kind == ExtremeKind::Value || Kind == ExtremeKind::Mid) {
        const int n = std::max(Periods(c.Args[0]), 1);
        WindowExtremes<Kind, Better>(c, n, n - 1);
        return true;
    } else {
        // The bar counts read one bar past the window.
        const int p = Periods(c.Args[0]);
        if (p <= 0)
            return false;
        WindowExtremes<Kind, Better>(c, p, p);
        return true;
    }
}
using Greater = std::greater<double>;
using Less = std::less<double>;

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
    ReadColumn(s, to, out);
    int leading = 0;
    while (leading <= to && std::isnan(out[static_cast<size_t>(leading)]))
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
    static const Row rows[] = {
        {"mov", "SVV", MovSeries},
        {"Stdev", "SV", StdevSeries},
        {"HHV", "SV", WindowSeries<ExtremeKind::Value, Greater>},
        {"maxPrice", "SV", WindowSeries<ExtremeKind::Value, Greater>},
        {"LLV", "SV", WindowSeries<ExtremeKind::Value, Less>},
        {"minPrice", "SV", WindowSeries<ExtremeKind::Value, Less>},
        {"mid", "SV", WindowSeries<ExtremeKind::Mid, Greater>},
        {"HHVBars", "SV", WindowSeries<ExtremeKind::Bars, Greater>},
        {"LLVBars", "SV", WindowSeries<ExtremeKind::Bars, Less>},
        {"AroonUP", "SV", WindowSeries<ExtremeKind::Aroon, Greater>},
        {"AroonDOWN", "SV", WindowSeries<ExtremeKind::Aroon, Less>},
    };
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

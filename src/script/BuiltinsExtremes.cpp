#include "script/BuiltinSupport.h"
#include "script/ColumnLanes.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace korvane {

namespace {

// The window's greatest value (Greater = std::greater) or least; s(0) alone when n <= 1.
template <class Better> Window Extreme(IdataStream& s, int n, Better better) {
    n = std::max(n, 1);
    double m = 0;
    if (const double* w = s.Back(n)) {
        for (int k = 0; k < n; ++k) {
            const double v = w[n - 1 - k];
            if (std::isnan(v))
                return std::nullopt;
            if (k == 0 || better(v, m))
                m = v;
        }
        return m;
    }
    for (int k = 0; k < n; ++k) {
        const TScriptValue v = s.GetRelative(k);
        if (v.Undefined)
            return std::nullopt;
        if (k == 0 || better(v.Value, m))
            m = v.Value;
    }
    return m;
}

int PeriodsOf(const TScriptValue& v) {
    return v.Undefined ? 0 : Periods(v.Value);
}

void Hhv(TargSet& a, TScriptValue& r) {
    SetWindow(r, MaxOf(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value)));
}
void Llv(TargSet& a, TScriptValue& r) {
    SetWindow(r, MinOf(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value)));
}

void Mid(TargSet& a, TScriptValue& r) {
    const int p = PeriodsOf(a.Args[1].Value);
    const Window h = MaxOf(*a.Args[0].Stream, p), l = MinOf(*a.Args[0].Stream, p);
    SetWindow(r, h && l ? Window(*l + (*h - *l) / 2) : std::nullopt);
}

// Bars back to the most recent x(k) = m for k = first .. p; -1 when none, empty when a value
// read on the way is undefined.
std::optional<int> BarsTo(IdataStream& s, double m, int first, int p) {
    for (int k = first; k <= p; ++k) {
        const TScriptValue v = s.GetRelative(k);
        if (v.Undefined)
            return std::nullopt;
        if (v.Value == m)
            return k;
    }
    return -1;
}

// Bars back to the window's extreme; the search may reach x(p), one bar past the window.
template <class Better> Window ExtremeBars(IdataStream& s, int p, Better better) {
    if (p <= 0)
        return std::nullopt;
    const Window m = Extreme(s, p, better);
    if (!m || s.GetRelative(p).Undefined)
        return std::nullopt;
    const std::optional<int> k = BarsTo(s, *m, 0, p);
    return k ? Window(*k) : std::nullopt;
}

void HhvBars(TargSet& a, TScriptValue& r) {
    SetWindow(r, ExtremeBars(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value), std::greater<double>()));
}
void LlvBars(TargSet& a, TScriptValue& r) {
    SetWindow(r, ExtremeBars(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value), std::less<double>()));
}

template <class Better> Window Aroon(IdataStream& s, int p, Better better) {
    if (p <= 0)
        return std::nullopt;
    const Window m = Extreme(s, p, better);
    if (!m || s.GetRelative(p).Undefined)
        return std::nullopt;
    const std::optional<int> k = BarsTo(s, *m, 1, p);
    if (!k)
        return std::nullopt;
    return (p - std::max(*k, 0)) * 100.0 / p;
}

void AroonUp(TargSet& a, TScriptValue& r) {
    SetWindow(r, Aroon(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value), std::greater<double>()));
}
void AroonDown(TargSet& a, TScriptValue& r) {
    SetWindow(r, Aroon(*a.Args[0].Stream, PeriodsOf(a.Args[1].Value), std::less<double>()));
}

// Every bar from the first: the running extreme of the defined values is kept per bar, so a
// new bar costs one comparison.
template <class Better> void SinceFirst(TargSet& a, TScriptValue& r, Better better) {
    IdataStream* running = StateSeries(a, "running");
    const TScriptValue x = a.Args[0].Stream->GetCurrent();
    TScriptValue m = StateBefore(running, a.Bar);
    if (!x.Undefined && (m.Undefined || better(x.Value, m.Value)))
        m = x;
    StoreState(running, a.Bar, m);
    r = x.Undefined ? UndefinedValue() : m;
}
void HighestEver(TargSet& a, TScriptValue& r) {
    SinceFirst(a, r, std::greater<double>());
}
void LowestEver(TargSet& a, TScriptValue& r) {
    SinceFirst(a, r, std::less<double>());
}
void PrepareRunning(TFExprNode& node) {
    DeclareState(node, "running");
}

// HHVBars over every bar but the oldest. Bars 1 .. pos hold no undefined value while the
// result is defined, so the state keeps their extreme and the index of its latest bar
// (undefined for good once one of them is undefined).
template <class Better> void ExtremeBarsEver(TargSet& a, TScriptValue& r, Better better) {
    IdataStream* extreme = StateSeries(a, "extreme");
    IdataStream* at = StateSeries(a, "at");
    IdataStream& s = *a.Args[0].Stream;
    const TScriptValue x = s.GetCurrent();
    TScriptValue m = UndefinedValue(), i = UndefinedValue();
    if (a.Bar >= 1 && !x.Undefined) {
        m = StateBefore(extreme, a.Bar);
        i = StateBefore(at, a.Bar);
        if (a.Bar == 1 || (!m.Undefined && !better(m.Value, x.Value))) {
            m = x; // ties move to the more recent bar
            i = DefinedValue(a.Bar);
        }
    }
    StoreState(extreme, a.Bar, m);
    StoreState(at, a.Bar, i);
    r = m.Undefined || s.GetRelative(a.Bar).Undefined ? UndefinedValue() : DefinedValue(a.Bar - i.Value);
}
void HighestBars(TargSet& a, TScriptValue& r) {
    ExtremeBarsEver(a, r, std::greater<double>());
}
void LowestBars(TargSet& a, TScriptValue& r) {
    ExtremeBarsEver(a, r, std::less<double>());
}
void PrepareExtremeBars(TFExprNode& node) {
    DeclareState(node, "extreme");
    DeclareState(node, "at");
}

// The extreme of DATA back to the Nth bar where EXPRESSION holds; the oldest bar never counts.
template <class Better> void Since(TargSet& a, TScriptValue& r, Better better) {
    r = UndefinedValue();
    const int n = PeriodsOf(a.Args[0].Value);
    if (n < 1)
        return;
    IdataStream &e = *a.Args[1].Stream, &d = *a.Args[2].Stream;
    double m = 0;
    int found = 0;
    for (int k = 0; k <= a.Bar; ++k) {
        const TScriptValue c = e.GetRelative(k), x = d.GetRelative(k);
        if (c.Undefined || x.Undefined)
            return;
        if (k == 0 || better(x.Value, m))
            m = x.Value;
        if (k == a.Bar)
            return;
        if (c.Value > 0 && ++found == n) {
            r = DefinedValue(m);
            return;
        }
    }
}
void HighestSince(TargSet& a, TScriptValue& r) {
    Since(a, r, std::greater<double>());
}
void LowestSince(TargSet& a, TScriptValue& r) {
    Since(a, r, std::less<double>());
}

// The bars since DATA was last true; the state keeps that bar's index.
void BarsSince(TargSet& a, TScriptValue& r) {
    IdataStream* last = StateSeries(a, "lastTrue");
    TScriptValue at = IsTrue(a.Args[0].Stream->GetCurrent()) ? DefinedValue(a.Bar) : StateBefore(last, a.Bar);
    StoreState(last, a.Bar, at);
    r = at.Undefined ? at : DefinedValue(a.Bar - at.Value);
}
void PrepareBarsSince(TFExprNode& node) {
    DeclareState(node, "lastTrue");
}

void Cross(TargSet& a, TScriptValue& r) {
    IdataStream &x = *a.Args[0].Stream, &y = *a.Args[1].Stream;
    r = DefinedValue(0);
    const TScriptValue x0 = x.GetCurrent(), y0 = y.GetCurrent();
    if (x0.Undefined || y0.Undefined || !(x0.Value > y0.Value))
        return;
    for (int k = 1; k <= a.Bar; ++k) {
        const TScriptValue xk = x.GetRelative(k), yk = y.GetRelative(k);
        if (xk.Undefined || yk.Undefined)
            return;
        if (std::fabs(xk.Value - yk.Value) > 1e-16) {
            if (xk.Value < yk.Value)
                r = DefinedValue(1);
            return;
        }
    }
}

// ---- Column forms ----

// Columns of this many bars or more go in parts computed side by side, so that the latencies of
// the chains of steps overlap.
constexpr int kSplitAbove = 256;

// The extreme of the defined values among x[from .. to), the worst value when none: many
// chains at once, as the order does not matter but for equal values of two bit patterns (0
// and -0), which the caller avoids.
template <class Better> double ExtremeOf(const double* x, int from, int to) {
    constexpr double worst = Better()(1.0, 0.0) ? -INFINITY : INFINITY;
    constexpr int kChains = 4;
    Lanes m[kChains];
    for (Lanes& l : m)
        l = Lanes{worst, worst};
    auto better = [](Lanes v, Lanes m) {
        if constexpr (Better()(1.0, 0.0))
            return v > m ? v : m;
        else
            return v < m ? v : m;
    };
    int i = from;
    for (; i + 2 * kChains <= to; i += 2 * kChains)
        for (int k = 0; k < kChains; ++k)
            m[k] = better(LoadLanes(x + i + 2 * k), m[k]);
    double r = worst;
    for (const Lanes& l : m)
        for (const double v : {l[0], l[1]})
            r = Better()(v, r) ? v : r;
    for (; i < to; ++i)
        r = Better()(x[i], r) ? x[i] : r;
    return r;
}

template <class Better> bool SinceFirstColumns(const TColumnCall& c) {
    const double* x = c.Arg(0);
    const TStateTail running = c.Tail("running");
    if (!running)
        return false;
    c.Finite = true;
    int first = 0;
    for (; first <= c.To && std::isnan(x[first]); ++first) {
        running.Put(first, kNoValue);
        c.Out[first] = kNoValue;
    }
    if (first > c.To)
        return true;
    // From the first defined value on, an undefined one loses every comparison: a plain chain
    // in which ties keep the earlier value.
    double m = x[first];
    auto step = [&](double& extreme, int i) {
        const double v = x[i];
        extreme = Better()(v, extreme) ? v : extreme;
        c.Out[i] = v == v ? extreme : kNoValue;
    };
    const int end = std::min(c.To, running.From - 1); // the last bar before the state's tail
    int i = first;
    if (end + 1 - first >= kSplitAbove) {
        // The second half starts from the first half's extreme, found apart; the chains give
        // the same bits unless that extreme is 0, of which the chain keeps the sign it met first.
        const int second = first + (end + 2 - first) / 2, common = end + 1 - second;
        double m2 = ExtremeOf<Better>(x, first, second);
        if (m2 != 0) {
            for (int k = 0; k < common; ++k) {
                step(m, first + k);
                step(m2, second + k);
            }
            for (int k = first + common; k < second; ++k)
                step(m, k);
            m = m2;
            i = end + 1;
        }
    }
    for (; i <= end; ++i)
        step(m, i);
    for (; i <= c.To; ++i) {
        step(m, i);
        running.Put(i, m);
    }
    return true;
}

// The first bar from which neither column holds a NaN up to bar `to`; to + 1 when bar `to` does.
int DefinedFrom(const double* a, const double* b, int to) {
    constexpr int kBlock = 16; // checked as a whole, two bars at a time
    int i = to + 1;
    for (; i >= kBlock; i -= kBlock) {
        LaneMask undefined = {};
        for (int k = i - kBlock; k < i; k += 2) {
            const Lanes x = LoadLanes(a + k), y = LoadLanes(b + k);
            undefined |= (x != x) | (y != y);
        }
        if (undefined[0] | undefined[1])
            break;
    }
    while (i > 0 && a[i - 1] == a[i - 1] && b[i - 1] == b[i - 1])
        --i;
    return i;
}

// One bar of the extreme since the latest event, lane by lane: an event turns the extreme so
// far into the worst value (an infinity) or a NaN by or'ing in that infinity's bits, and either
// gives way to the bar's value, all without a branch: the events come and go with the data.
// Ties keep the extreme so far, as the per-bar walk back does.
template <class Better> Lanes SinceStep(Lanes m, Lanes x, Lanes e) {
    constexpr bool greater = Better()(1.0, 0.0);
    constexpr long long reset = greater ? static_cast<long long>(0xfff0000000000000) : 0x7ff0000000000000;
    const Lanes from =
        reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(m) | ((e > Lanes{}) & LaneMask{reset, reset}));
    if constexpr (greater)
        return from > x ? from : x;
    else
        return from < x ? from : x;
}

// highestsince(1, ...) and lowestsince(1, ...): the extreme of DATA from the latest bar >= 1
// where EXPRESSION holds; undefined until one, and from an undefined bar of either until the
// next.
template <class Better> void SinceLatestColumns(const TColumnCall& c, const double* e, const double* d) {
    const int defined = DefinedFrom(e, d, c.To);
    auto step = [&](Lanes& m, int i) {
        m = SinceStep<Better>(m, Lanes{d[i], 0}, Lanes{e[i], 0});
        return m[0];
    };
    Lanes m = SinceStep<Better>(Lanes{kNoValue, 0}, Lanes{d[0], 0}, Lanes{}); // bar 0's event never counts
    c.Out[0] = kNoValue;
    bool running = false; // an event seen, nothing undefined since it
    int i = 1;
    // Bar by bar with the undefined ones up to the bar, past the last of them, where an event
    // has been seen: from there on every bar's result is the extreme.
    for (; i <= c.To && (i < defined || !running); ++i) {
        const double x = d[i], ei = e[i];
        const double r = step(m, i);
        running = (running | (ei > 0)) & (x == x) & (ei == ei);
        c.Out[i] = running ? r : kNoValue;
    }
    // An event's bar starts afresh: the rest goes in four parts from the first event at or after
    // each quarter, two to a vector, so that the steps' latencies overlap.
    constexpr int kParts = 4;
    int start[kParts + 1] = {i};
    start[kParts] = c.To + 1;
    bool split = c.To + 1 - i >= kSplitAbove;
    for (int k = 1; k < kParts; ++k) {
        int b = std::max(i + static_cast<int>(int64_t{k} * (c.To + 1 - i) / kParts), start[k - 1] + 1);
        while (b <= c.To && !(e[b] > 0))
            ++b;
        start[k] = b;
        split &= b <= c.To;
    }
    int common = c.To + 1; // bars in every part
    for (int k = 0; k < kParts; ++k) {
        if (!split)
            start[k + 1] = c.To + 1; // all in the first
        common = std::min(common, start[k + 1] - start[k]);
    }
    common = split ? common : 0;
    Lanes low = {m[0], kNoValue}, high = {kNoValue, kNoValue};
    const double *d1 = d + start[1], *d2 = d + start[2], *d3 = d + start[3];
    const double *e1 = e + start[1], *e2 = e + start[2], *e3 = e + start[3];
    double *o0 = c.Out + start[0], *o1 = c.Out + start[1], *o2 = c.Out + start[2], *o3 = c.Out + start[3];
    for (int k = 0; k < common; ++k) {
        const int b = start[0] + k;
        low = SinceStep<Better>(low, Lanes{d[b], d1[k]}, Lanes{e[b], e1[k]});
        high = SinceStep<Better>(high, Lanes{d2[k], d3[k]}, Lanes{e2[k], e3[k]});
        o0[k] = low[0];
        o1[k] = low[1];
        o2[k] = high[0];
        o3[k] = high[1];
    }
    const double last[kParts] = {low[0], low[1], high[0], high[1]};
    for (int k = 0; k < kParts; ++k) {
        m = Lanes{last[k], 0};
        for (int b = start[k] + common; b < start[k + 1]; ++b)
            c.Out[b] = step(m, b);
    }
}

// The extreme of DATA from the Nth latest bar (from bar 1) where EXPRESSION holds: those bars
// only move forward, so a monotone queue keeps the extreme; ties go to the more recent bar as
// the walk back gives them.
template <class Better> bool SinceColumns(const TColumnCall& c) {
    double nth;
    if (!c.Constant(0, nth))
        return false;
    const int n = Periods(nth);
    const double *e = c.Arg(1), *d = c.Arg(2);
    c.Finite = true;
    if (n < 1) {
        std::fill_n(c.Out, c.To + 1, kNoValue);
        return true;
    }
    if (n == 1) {
        SinceLatestColumns<Better>(c, e, d);
        return true;
    }
    // The latest n bars >= 1 where EXPRESSION holds, in a ring; next: the oldest once full.
    std::vector<int> events(static_cast<size_t>(std::min(n, c.To + 1)));
    size_t next = 0;
    int count = 0;
    SlidingExtreme<Better> best(d, c.To + 2, c.To + 1);
    int lastUndefined = -1, start = 0;
    for (int i = 0; i <= c.To; ++i) {
        if (std::isnan(e[i]) || std::isnan(d[i]))
            lastUndefined = i;
        if (i >= 1 && e[i] > 0) {
            events[next] = i;
            next = next + 1 == events.size() ? 0 : next + 1;
            ++count;
        }
        c.Out[i] = kNoValue;
        if (std::isnan(d[i])) {
            best.Clear();
            start = i + 1;
            continue;
        }
        best.Push(i);
        if (count < n)
            continue;
        const int from = events[next];
        if (lastUndefined >= from)
            continue;
        while (start < from)
            best.DropBefore(++start);
        c.Out[i] = d[best.Front()];
    }
    return true;
}

bool BarsSinceColumns(const TColumnCall& c) {
    const double* x = c.Arg(0);
    const TStateTail last = c.Tail("lastTrue");
    if (!last)
        return false;
    c.Finite = true;
    // True: defined and not 0. None before the first true bar.
    int first = 0;
    for (; first <= c.To && !(std::fabs(x[first]) > 0); ++first) {
        last.Put(first, kNoValue);
        c.Out[first] = kNoValue;
    }
    if (first > c.To)
        return true;
    // The latest true bar's index as a double, two bars at once without a branch: the bars
    // come true and not with the data. The state's tail goes apart after the bars before it.
    auto step = [](Lanes& at, Lanes bar, Lanes v) {
        at = Abs(v) > Lanes{} ? bar : at;
        return bar - at;
    };
    const int end = std::min(c.To, last.From - 1);
    // A true bar starts afresh: the bars from the first true one past the middle go in the
    // second lane.
    int second = first + (end + 2 - first) / 2;
    while (second <= end && !(std::fabs(x[second]) > 0))
        ++second;
    if (end + 1 - first < kSplitAbove)
        second = end + 1;
    const int common = end + 1 - second;
    Lanes at = {}, bar = {static_cast<double>(first), static_cast<double>(second)};
    for (int k = 0; k < common; ++k, bar += 1) {
        const Lanes since = step(at, bar, Lanes{x[first + k], x[second + k]});
        c.Out[first + k] = since[0];
        c.Out[second + k] = since[1];
    }
    Lanes one = {at[0]};
    for (int i = first + common; i < second; ++i)
        c.Out[i] = step(one, Lanes{static_cast<double>(i)}, Lanes{x[i]})[0];
    if (common > 0)
        one = Lanes{at[1]};
    for (int i = std::max(end + 1, first); i <= c.To; ++i) {
        c.Out[i] = step(one, Lanes{static_cast<double>(i)}, Lanes{x[i]})[0];
        last.Put(i, one[0]);
    }
    return true;
}

// The walk back of cross stops at the latest bar that is undefined or where the two differ
// by more than 1e-16 (not kept): that bar says whether x is below y for the bars after it.
// Every comparison with NaN is false, so an undefined bar says no.
template <class Y> void CrossOver(const TColumnCall& c, const double* x, Y y) {
    // Two bars at once without a branch: the two cross each other often. A bar not kept starts
    // afresh, so the bars after the first such one past the middle go in the second lane.
    auto kept = [&](int i) { return std::fabs(x[i] - y(i)) <= 1e-16; };
    int second = (c.To + 2) / 2;
    while (second <= c.To && kept(second - 1))
        ++second;
    if (c.To + 1 < kSplitAbove)
        second = c.To + 1;
    const int common = c.To + 1 - second;
    const LaneMask one = reinterpret_cast<LaneMask>(Lanes{1, 1});
    LaneMask below = {0, second <= c.To && x[second - 1] < y(second - 1) ? -1 : 0};
    auto step = [&](Lanes a, Lanes b) {
        const LaneMask out = (a > b) & below & one, keep = Abs(a - b) <= Lanes{1e-16, 1e-16};
        below = keep ? below : a < b;
        return reinterpret_cast<Lanes>(out);
    };
    for (int k = 0; k < common; ++k) {
        const Lanes r = step(Lanes{x[k], x[second + k]}, Lanes{y(k), y(second + k)});
        c.Out[k] = r[0];
        c.Out[second + k] = r[1];
    }
    for (int i = common; i < second; ++i)
        c.Out[i] = step(Lanes{x[i]}, Lanes{y(i)})[0];
}

bool CrossColumns(const TColumnCall& c) {
    c.Finite = true;
    double level;
    if (c.Constant(1, level)) {
        CrossOver(c, c.Arg(0), [level](int) { return level; });
    } else {
        const double* y = c.Arg(1);
        CrossOver(c, c.Arg(0), [y](int i) { return y[i]; });
    }
    return true;
}

} // namespace

Window MaxOf(IdataStream& s, int n) {
    return Extreme(s, n, std::greater<double>());
}
Window MinOf(IdataStream& s, int n) {
    return Extreme(s, n, std::less<double>());
}

std::vector<TBuiltinImpl> ExtremeBuiltins() {
    return {
        {"HHV", "SV", Hhv, nullptr},
        {"maxPrice", "SV", Hhv, nullptr},
        {"LLV", "SV", Llv, nullptr},
        {"minPrice", "SV", Llv, nullptr},
        {"mid", "SV", Mid, nullptr},
        {"HHVBars", "SV", HhvBars, nullptr},
        {"LLVBars", "SV", LlvBars, nullptr},
        {"AroonUP", "SV", AroonUp, nullptr},
        {"AroonDOWN", "SV", AroonDown, nullptr},
        {"highest", "S", HighestEver, PrepareRunning, SinceFirstColumns<std::greater<double>>},
        {"lowest", "S", LowestEver, PrepareRunning, SinceFirstColumns<std::less<double>>},
        {"highestbars", "S", HighestBars, PrepareExtremeBars},
        {"lowestbars", "S", LowestBars, PrepareExtremeBars},
        {"highestsince", "VSS", HighestSince, nullptr, SinceColumns<std::greater<double>>},
        {"lowestsince", "VSS", LowestSince, nullptr, SinceColumns<std::less<double>>},
        {"BarsSince", "S", BarsSince, PrepareBarsSince, BarsSinceColumns, true},
        {"cross", "SS", Cross, nullptr, CrossColumns},
    };
}

} // namespace korvane

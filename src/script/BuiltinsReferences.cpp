#include "script/BuiltinSupport.h"
#include "script/ColumnLanes.h"

namespace korvane {

namespace {

// The statement's own previous value, 0 when it has none.
void Prev(TargSet& a, TScriptValue& r) {
    r = a.StatementResults ? a.StatementResults->GetCurrent() : UndefinedValue();
    if (r.Undefined)
        r = DefinedValue(0);
}

// The same with a default for an undefined previous value.
void PrevOr(TargSet& a, TScriptValue& r) {
    r = a.StatementResults ? a.StatementResults->GetCurrent() : UndefinedValue();
    if (r.Undefined)
        r = a.Args[0].Value;
}

// The series PERIODS bars back (after the bar for a negative count).
void PrevOf(TargSet& a, TScriptValue& r) {
    const TScriptValue n = a.Args[1].Value;
    r = n.Undefined || !a.Args[0].Stream ? UndefinedValue() : a.Args[0].Stream->GetRelative(Periods(n.Value));
}

// Ref(DATA, n): n bars after the bar for n > 0, -n bars back for n < 0.
void Ref(TargSet& a, TScriptValue& r) {
    const TScriptValue n = a.Args[1].Value;
    r = n.Undefined || !a.Args[0].Stream ? UndefinedValue()
                                         : a.Args[0].Stream->GetRelative(-Periods(n.Value));
}

// The occurrence lookup of ValueWhen, Peak and Trough. "events" keeps the running count of
// event bars, so the Nth latest event is found by a binary search rather than a walk back.
void Occurrence(TargSet& a, TScriptValue& r, int n, bool event, IdataStream& data) {
    IdataStream* events = StateSeries(a, "events");
    const TScriptValue before = StateBefore(events, a.Bar);
    const double countBefore = before.Undefined ? 0 : before.Value;
    const double count = countBefore + event;
    StoreState(events, a.Bar, DefinedValue(count));
    const bool dataDefined = !data.GetCurrent().Undefined;
    r = UndefinedValue();
    if (n < 1 || !events)
        return;
    if (!event) {
        r = StateBefore(a.OwnResults, a.Bar);
        if (r.Undefined && dataDefined && countBefore >= n)
            r = DefinedValue(0);
        return;
    }
    if (count < n)
        return;
    // The smallest bar whose running count reaches the wanted event's number.
    const double wanted = count - n + 1;
    int lo = 0, hi = a.Bar;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const TScriptValue c = events->GetRelative(a.Bar - mid);
        if (!c.Undefined && c.Value >= wanted)
            hi = mid;
        else
            lo = mid + 1;
    }
    r = data.GetRelative(a.Bar - lo);
    if (r.Undefined && dataDefined)
        r = DefinedValue(0);
}

void PrepareEvents(TFExprNode& node) {
    DeclareState(node, "events");
}

int NthOf(const TScriptValue& v) {
    return v.Undefined ? 0 : Periods(v.Value);
}

void ValueWhen(TargSet& a, TScriptValue& r) {
    const TScriptValue e = a.Args[1].Value;
    Occurrence(a, r, NthOf(a.Args[0].Value), !e.Undefined && Periods(e.Value) != 0, *a.Args[2].Stream);
}

// A move of at least MINIMUM CHANGE percent from the reference is an event when it goes up
// (Peak, side 1) or down (Trough, side -1); any such move resets the reference.
void Turn(TargSet& a, TScriptValue& r, int side) {
    IdataStream* reference = StateSeries(a, "prevExtremum");
    IdataStream& data = *a.Args[1].Stream;
    const TScriptValue v = data.GetCurrent(), minimum = a.Args[2].Value;
    TScriptValue ref = StateBefore(reference, a.Bar);
    bool event = false;
    if (a.Bar == 0) {
        event = !v.Undefined;
        ref = v;
    } else if (!v.Undefined && ref.Undefined) {
        event = true;
        ref = v;
    } else if (!v.Undefined && std::fabs(ref.Value) > 1e-12) {
        const double f = v.Value * 100 / ref.Value - 100;
        if (!minimum.Undefined && std::fabs(f) >= minimum.Value) {
            ref = v;
            event = f * side > 0;
        }
    }
    StoreState(reference, a.Bar, ref);
    Occurrence(a, r, NthOf(a.Args[0].Value), event, data);
}
void Peak(TargSet& a, TScriptValue& r) {
    Turn(a, r, 1);
}
void Trough(TargSet& a, TScriptValue& r) {
    Turn(a, r, -1);
}

void PrepareTurn(TFExprNode& node) {
    DeclareState(node, "prevExtremum");
    DeclareState(node, "events");
}

// Whole numbers below 2^52 as doubles: put in the mantissa of 2^52, which is then taken off.
Lanes ToDouble(LaneMask n) {
    constexpr double two52 = 4503599627370496.0;
    const LaneMask bits = reinterpret_cast<LaneMask>(Lanes{two52, two52});
    return reinterpret_cast<Lanes>(n | bits) - Lanes{two52, two52};
}

// Periods(e) != 0: e rounds (ties to even) away from 0.
template <class T> auto IsEvent(T e) {
    return Abs(e) > Fill<T>(0.5);
}

// The events of a comparison argument as its column is read, for double or lanes.
template <class F> bool WithEvents(const TColumnComparison& c, F&& f) {
    using enum TColumnComparison::Kind;
    const double b = c.Bound;
    switch (c.Is) {
    case Above: return f([b](auto x) { return x > Fill<decltype(x)>(b); });
    case AtLeast: return f([b](auto x) { return x >= Fill<decltype(x)>(b); });
    case Below: return f([b](auto x) { return x < Fill<decltype(x)>(b); });
    case AtMost: return f([b](auto x) { return x <= Fill<decltype(x)>(b); });
    }
    return false;
}

// ValueWhen(1, ...): the value at the latest event, computed two bars at a time without a
// branch, as events come and go with the data. isEvent tells them from e. The running count of
// events goes along in whole numbers, stored for the tail the per-bar path reads only. False,
// with the columns partly written, when the value at an event is undefined, which the general
// walk then handles.
template <class Event>
bool LatestValueColumns(const TColumnCall& c, Event isEvent, const double* e, const double* d,
                        const TStateTail& events) {
    int first = 0;
    for (; first <= c.To && !isEvent(e[first]); ++first) {
        events.Put(first, 0);
        c.Out[first] = kNoValue;
    }
    if (first > c.To)
        return true;
    // An event starts afresh: the bars from the first event past the middle go in the second
    // lane.
    constexpr int kSplitAbove = 256;
    int second = first + (c.To + 2 - first) / 2;
    while (second <= c.To && !isEvent(e[second]))
        ++second;
    if (c.To + 1 - first < kSplitAbove)
        second = c.To + 1;
    const int common = c.To + 1 - second;
    LaneMask count = {}; // as whole numbers, each step one integer subtraction of the mask
    Lanes r = {}; // both parts start at an event
    LaneMask undefined = {};
    auto step = [&](Lanes ev, Lanes v) {
        const LaneMask event = isEvent(ev);
        count -= event;
        r = event ? v : r;
        undefined |= r != r;
    };
    for (int k = 0; k < common; ++k) {
        const int a = first + k, b = second + k;
        step(Lanes{e[a], e[b]}, Lanes{d[a], d[b]});
        c.Out[a] = r[0];
        c.Out[b] = r[1];
    }
    for (int a = first + common; a < second; ++a) {
        step(Lanes{e[a], kNoValue}, Lanes{d[a]}); // no event in the idle lane
        c.Out[a] = r[0];
    }
    // The counts of the tail, walked back from the total.
    const Lanes counts = ToDouble(count);
    double total = counts[0] + counts[1];
    for (int b = c.To; b >= std::max(first, events.From); --b) {
        events.Put(b, total);
        total -= isEvent(e[b]);
    }
    return !(undefined[0] | undefined[1]);
}

// ValueWhen over every bar: the bars of the latest N events are kept in a ring, so the Nth
// latest is at hand. The Nth latest event of a new bar is found in the running counts, which
// are all kept unless N is 1 (the latest event is then the bar itself) or below.
bool ValueWhenColumns(const TColumnCall& c) {
    double nth;
    if (!c.Constant(0, nth))
        return false;
    const int n = Periods(nth);
    const double* d = c.Arg(2);
    TStateTail events;
    if (n <= 1) {
        events = c.Tail("events", 1);
    } else if (double* all = c.State("events")) {
        events = {all, 0};
    }
    if (!events)
        return false;
    c.Finite = true;
    if (n == 1) {
        const TColumnComparison* comparison = c.Comparison(1);
        if (comparison ? WithEvents(*comparison,
                                    [&](auto isEvent) {
                                        return LatestValueColumns(c, isEvent, comparison->Values, d, events);
                                    })
                       : LatestValueColumns(c, [](auto v) { return IsEvent(v); }, c.Arg(1), d, events))
            return true;
    }
    const double* e = c.Arg(1);
    std::vector<int> ring(static_cast<size_t>(std::clamp(n, 1, c.To + 1)));
    size_t next = 0; // where the next event bar goes; the oldest kept lies there once full
    double count = 0;
    double r = kNoValue; // the bar's result, then the one before it
    if (n < 1) {
        for (int i = 0; i <= c.To; ++i) {
            count += IsEvent(e[i]);
            events.Put(i, count);
        }
        std::fill_n(c.Out, c.To + 1, kNoValue);
        return true;
    }
    for (int i = 0; i <= c.To; ++i) {
        const double countBefore = count;
        const bool event = IsEvent(e[i]);
        if (event) {
            ring[next] = i;
            next = next + 1 == ring.size() ? 0 : next + 1;
            ++count;
        }
        events.Put(i, count);
        if (!event) {
            if (std::isnan(r) && Defined(d[i]) && countBefore >= n)
                r = 0;
        } else if (count >= n) {
            r = d[ring[next]];
            if (std::isnan(r) && Defined(d[i]))
                r = 0;
        } else {
            r = kNoValue;
        }
        c.Out[i] = r;
    }
    return true;
}

} // namespace

std::vector<TBuiltinImpl> ReferenceBuiltins() {
    return {
        {"prev", "", Prev, nullptr},
        {"prev", "V", PrevOr, nullptr},
        {"prev", "SV", PrevOf, nullptr},
        {"Ref", "SV", Ref, nullptr},
        {"ValueWhen", "VVS", ValueWhen, PrepareEvents, ValueWhenColumns},
        {"Peak", "VSV", Peak, PrepareTurn},
        {"Trough", "VSV", Trough, PrepareTurn},
    };
}

} // namespace korvane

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

LaneMask IsEvent(Lanes e) {
    // Periods(e) != 0: e rounds (ties to even) away from 0.
    return Abs(e) > Lanes{0.5, 0.5};
}

// ValueWhen(1, ...): the value at the latest event, computed two bars at a time without a
// branch, as events come and go with the data. The count column goes along. False, with the
// columns partly written, when the value at an event is undefined, which the general walk
// then handles.
bool LatestValueColumns(const TColumnCall& c, const double* e, const double* d, double* events) {
    int first = 0;
    for (; first <= c.To && !(std::fabs(e[first]) > 0.5); ++first) {
        events[first] = 0;
        c.Out[first] = kNoValue;
    }
    if (first > c.To)
        return true;
    // An event starts afresh: the bars from the first event past the middle go in the second
    // lane, its count then raised by the first part's.
    constexpr int kSplitAbove = 256;
    int second = first + (c.To + 2 - first) / 2;
    while (second <= c.To && !(std::fabs(e[second]) > 0.5))
        ++second;
    if (c.To + 1 - first < kSplitAbove)
        second = c.To + 1;
    const int common = c.To + 1 - second;
    LaneMask count = {}; // as whole numbers, each step one integer subtraction of the mask
    Lanes r = {}; // both parts start at an event
    LaneMask undefined = {};
    auto step = [&](Lanes ev, Lanes v) {
        const LaneMask event = IsEvent(ev);
        count -= event;
        r = event ? v : r;
        undefined |= r != r;
    };
    for (int k = 0; k < common; ++k) {
        const int a = first + k, b = second + k;
        step(Lanes{e[a], e[b]}, Lanes{d[a], d[b]});
        const Lanes n = ToDouble(count);
        events[a] = n[0];
        events[b] = n[1];
        c.Out[a] = r[0];
        c.Out[b] = r[1];
    }
    for (int a = first + common; a < second; ++a) {
        step(Lanes{e[a]}, Lanes{d[a]});
        events[a] = ToDouble(count)[0];
        c.Out[a] = r[0];
    }
    const double before = ToDouble(count)[0];
    for (int b = second; b <= c.To; ++b)
        events[b] += before;
    return !(undefined[0] | undefined[1]);
}

// ValueWhen over every bar: the bars of the latest N events are kept in a ring, so the Nth
// latest is at hand.
bool ValueWhenColumns(const TColumnCall& c) {
    double nth;
    if (!c.Constant(0, nth))
        return false;
    const int n = Periods(nth);
    const double *e = c.Arg(1), *d = c.Arg(2);
    double* events = c.State("events");
    if (!events)
        return false;
    c.Finite = true;
    if (n == 1 && LatestValueColumns(c, e, d, events))
        return true;
    std::vector<int> ring(static_cast<size_t>(std::clamp(n, 1, c.To + 1)));
    size_t next = 0; // where the next event bar goes; the oldest kept lies there once full
    double count = 0;
    double r = kNoValue; // the bar's result, then the one before it
    if (n < 1) {
        for (int i = 0; i <= c.To; ++i) {
            count += std::fabs(e[i]) > 0.5;
            events[i] = count;
        }
        std::fill_n(c.Out, c.To + 1, kNoValue);
        return true;
    }
    for (int i = 0; i <= c.To; ++i) {
        const double countBefore = count;
        // Periods(e) != 0: e rounds (ties to even) away from 0.
        const bool event = std::fabs(e[i]) > 0.5;
        if (event) {
            ring[next] = i;
            next = next + 1 == ring.size() ? 0 : next + 1;
            ++count;
        }
        events[i] = count;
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

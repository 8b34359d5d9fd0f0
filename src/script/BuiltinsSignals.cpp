#include "script/BuiltinSupport.h"

namespace korvane {

namespace {

// The filters carry their flag or countdown from bar to bar in a state series, so a new bar
// costs the same on any length of chart and results depend only on the data.

bool FlagBefore(TargSet& a, IdataStream* flag) {
    return IsTrue(StateBefore(flag, a.Bar));
}

void SignalFlag(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "flag");
    const bool on = IsTrue(a.Args[0].Stream->GetCurrent()), off = IsTrue(a.Args[1].Stream->GetCurrent());
    bool flag = FlagBefore(a, state);
    flag = flag ? !off : on && !off;
    StoreState(state, a.Bar, DefinedValue(flag));
    r = DefinedValue(flag);
}

void SignalRemove(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "flag");
    bool flag = FlagBefore(a, state);
    r = DefinedValue(0);
    if (!flag && IsTrue(a.Args[0].Stream->GetCurrent())) {
        r = DefinedValue(1);
        flag = true;
    } else if (flag && IsTrue(a.Args[1].Stream->GetCurrent())) {
        flag = false;
    }
    StoreState(state, a.Bar, DefinedValue(flag));
}

void PrepareFlag(TFExprNode& node) {
    DeclareState(node, "flag");
}

// Defined and not 0 in one comparison (NaN is not above 0), so the column loops need no branch.
bool True(double v) {
    return std::fabs(v) > 0;
}

double NumberOf(const TScriptValue& v) {
    return v.Undefined ? kNoValue : v.Value;
}

TScriptValue ValueOfNumber(double v) {
    return std::isnan(v) ? UndefinedValue() : DefinedValue(v);
}

// SignalHold: 1 on a true bar and the PERIOD bars after it; the state keeps the latest true bar.
struct Hold {
    static constexpr const char* kState = "lastTrue";
    double last = kNoValue;

    void Load(double stored) { last = stored; }
    double Stored() const { return last; }
    // Without branches, as the other steps: true bars come at random.
    double Step(double x, int bar, int hold) {
        last = True(x) ? bar : last;
        return (hold > 0) & (bar - last <= hold) ? 1 : x; // false while last is undefined
    }
};

// SignalRemoveSpan: passes a true bar, then gives 0 for PERIOD bars. The state holds
// countdown * 2 + pass mark.
struct Span {
    static constexpr const char* kState = "span";
    int countdown = 0; // at most a period, which Periods keeps within an int
    bool pass = true;

    void Load(double stored) {
        countdown = std::isnan(stored) ? 0 : static_cast<int>(std::floor(stored / 2));
        pass = std::isnan(stored) || std::fmod(stored, 2) != 0;
    }
    double Stored() const { return countdown * 2.0 + pass; }
    double Step(double x, int, int span) {
        if (span <= 0)
            return x;
        if (True(x) && countdown == 0) {
            pass = true;
            countdown = span;
        }
        if (countdown == 0)
            return x;
        if (pass) {
            pass = false;
            return x;
        }
        --countdown;
        return 0;
    }
};

// One bar of a filter over a series and a PERIOD, going on from the state of the bar before.
template <class Filter> void PeriodFilter(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, Filter::kState);
    Filter f;
    f.Load(NumberOf(StateBefore(state, a.Bar)));
    r = ValueOfNumber(
        f.Step(NumberOf(a.Args[0].Stream->GetCurrent()), a.Bar, Periods(a.Args[1].Value.Value)));
    StoreState(state, a.Bar, ValueOfNumber(f.Stored()));
}

// The same steps over every bar.
template <class Filter> bool PeriodFilterColumns(const TColumnCall& c) {
    double period;
    const TStateTail state = c.Tail(Filter::kState);
    if (!c.Constant(1, period) || !state)
        return false;
    c.Finite = true;
    const int p = Periods(period);
    const double* x = c.Arg(0);
    Filter f;
    for (int i = 0; i <= c.To; ++i) {
        c.Out[i] = f.Step(x[i], i, p);
        state.Put(i, f.Stored());
    }
    return true;
}

template <class Filter> void PreparePeriodFilter(TFExprNode& node) {
    DeclareState(node, Filter::kState);
}

// ---- Column forms of the flags: the same steps over every bar ----

bool SignalFlagColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    const TStateTail state = c.Tail("flag");
    if (!state)
        return false;
    c.Finite = true;
    bool flag = false;
    for (int i = 0; i <= c.To; ++i) {
        flag = !True(off[i]) & (flag | True(on[i]));
        c.Out[i] = flag;
        state.Put(i, flag);
    }
    return true;
}

bool SignalRemoveColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    const TStateTail state = c.Tail("flag");
    if (!state)
        return false;
    c.Finite = true;
    bool flag = false;
    for (int i = 0; i <= c.To; ++i) {
        // Without branches: the flags change at random bars.
        const bool rises = !flag & True(on[i]);
        flag = rises | (flag & !True(off[i]));
        c.Out[i] = rises;
        state.Put(i, flag);
    }
    return true;
}

} // namespace

std::vector<TBuiltinImpl> SignalBuiltins() {
    return {
        {"SignalFlag", "SS", SignalFlag, PrepareFlag, SignalFlagColumns},
        {"SignalRemove", "SS", SignalRemove, PrepareFlag, SignalRemoveColumns},
        {"SignalHold", "SV", PeriodFilter<Hold>, PreparePeriodFilter<Hold>, PeriodFilterColumns<Hold>},
        {"SignalRemoveSpan", "SV", PeriodFilter<Span>, PreparePeriodFilter<Span>, PeriodFilterColumns<Span>},
    };
}

} // namespace korvane

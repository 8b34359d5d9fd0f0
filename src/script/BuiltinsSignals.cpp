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

bool True(double v) {
    return Defined(v) && v != 0;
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
    double Step(double x, int bar, int hold) {
        if (True(x))
            last = bar;
        return hold > 0 && Defined(last) && bar - last <= hold ? 1 : x;
    }
};

// SignalRemoveSpan: passes a true bar, then gives 0 for PERIOD bars. The state holds
// countdown * 2 + pass mark.
struct Span {
    static constexpr const char* kState = "span";
    double countdown = 0;
    bool pass = true;

    void Load(double stored) {
        countdown = std::isnan(stored) ? 0 : std::floor(stored / 2);
        pass = std::isnan(stored) || std::fmod(stored, 2) != 0;
    }
    double Stored() const { return countdown * 2 + pass; }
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
    double* state = c.State(Filter::kState);
    if (!c.Constant(1, period) || !state)
        return false;
    c.Finite = true;
    const int p = Periods(period);
    const double* x = c.Arg(0);
    Filter f;
    for (int i = 0; i <= c.To; ++i) {
        c.Out[i] = f.Step(x[i], i, p);
        state[i] = f.Stored();
    }
    return true;
}

template <class Filter> void PreparePeriodFilter(TFExprNode& node) {
    DeclareState(node, Filter::kState);
}

// ---- Column forms of the flags: the same steps over every bar ----

bool SignalFlagColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    double* state = c.State("flag");
    if (!state)
        return false;
    c.Finite = true;
    bool flag = false;
    for (int i = 0; i <= c.To; ++i) {
        flag = flag ? !True(off[i]) : True(on[i]) && !True(off[i]);
        state[i] = c.Out[i] = flag;
    }
    return true;
}

bool SignalRemoveColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    double* state = c.State("flag");
    if (!state)
        return false;
    c.Finite = true;
    bool flag = false;
    for (int i = 0; i <= c.To; ++i) {
        c.Out[i] = 0;
        if (!flag && True(on[i])) {
            c.Out[i] = 1;
            flag = true;
        } else if (flag && True(off[i])) {
            flag = false;
        }
        state[i] = flag;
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

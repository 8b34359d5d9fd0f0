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

// 1 on a true bar and the PERIOD bars after it; the state keeps the latest true bar.
void SignalHold(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "lastTrue");
    const TScriptValue x = a.Args[0].Stream->GetCurrent();
    const int hold = Periods(a.Args[1].Value.Value);
    const TScriptValue last = IsTrue(x) ? DefinedValue(a.Bar) : StateBefore(state, a.Bar);
    StoreState(state, a.Bar, last);
    r = hold > 0 && !last.Undefined && a.Bar - last.Value <= hold ? DefinedValue(1) : x;
}

void PrepareHold(TFExprNode& node) {
    DeclareState(node, "lastTrue");
}

// Passes a true bar, then gives 0 for PERIOD bars. The state holds countdown * 2 + pass mark.
void SignalRemoveSpan(TargSet& a, TScriptValue& r) {
    IdataStream* state = StateSeries(a, "span");
    const TScriptValue x = a.Args[0].Stream->GetCurrent();
    const int span = Periods(a.Args[1].Value.Value);
    const TScriptValue before = StateBefore(state, a.Bar);
    double countdown = before.Undefined ? 0 : std::floor(before.Value / 2);
    bool pass = before.Undefined || std::fmod(before.Value, 2) != 0;
    r = x;
    if (span > 0) {
        if (IsTrue(x) && countdown == 0) {
            pass = true;
            countdown = span;
        }
        if (countdown != 0) {
            if (pass) {
                pass = false;
            } else {
                r = DefinedValue(0);
                --countdown;
            }
        }
    }
    StoreState(state, a.Bar, DefinedValue(countdown * 2 + pass));
}

void PrepareSpan(TFExprNode& node) {
    DeclareState(node, "span");
}

// ---- Column forms: the same steps over every bar ----

bool True(double v) {
    return Defined(v) && v != 0;
}

bool SignalFlagColumns(const TColumnCall& c) {
    const double *on = c.Arg(0), *off = c.Arg(1);
    double* state = c.State("flag");
    if (!state)
        return false;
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

bool SignalHoldColumns(const TColumnCall& c) {
    double period;
    double* state = c.State("lastTrue");
    if (!c.Constant(1, period) || !state)
        return false;
    const int hold = Periods(period);
    const double* x = c.Arg(0);
    double last = kNoValue;
    for (int i = 0; i <= c.To; ++i) {
        if (True(x[i]))
            last = i;
        state[i] = last;
        c.Out[i] = hold > 0 && Defined(last) && i - last <= hold ? 1 : x[i];
    }
    return true;
}

bool SignalRemoveSpanColumns(const TColumnCall& c) {
    double period;
    double* state = c.State("span");
    if (!c.Constant(1, period) || !state)
        return false;
    const int span = Periods(period);
    const double* x = c.Arg(0);
    double countdown = 0;
    bool pass = true;
    for (int i = 0; i <= c.To; ++i) {
        double r = x[i];
        if (span > 0) {
            if (True(x[i]) && countdown == 0) {
                pass = true;
                countdown = span;
            }
            if (countdown != 0) {
                if (pass) {
                    pass = false;
                } else {
                    r = 0;
                    --countdown;
                }
            }
        }
        c.Out[i] = r;
        state[i] = countdown * 2 + pass;
    }
    return true;
}

} // namespace

std::vector<TBuiltinImpl> SignalBuiltins() {
    return {
        {"SignalFlag", "SS", SignalFlag, PrepareFlag, SignalFlagColumns},
        {"SignalRemove", "SS", SignalRemove, PrepareFlag, SignalRemoveColumns},
        {"SignalHold", "SV", SignalHold, PrepareHold, SignalHoldColumns},
        {"SignalRemoveSpan", "SV", SignalRemoveSpan, PrepareSpan, SignalRemoveSpanColumns},
    };
}

} // namespace korvane

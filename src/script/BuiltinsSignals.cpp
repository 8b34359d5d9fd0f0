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

} // namespace

std::vector<TBuiltinImpl> SignalBuiltins() {
    return {
        {"SignalFlag", "SS", SignalFlag, PrepareFlag},
        {"SignalRemove", "SS", SignalRemove, PrepareFlag},
        {"SignalHold", "SV", SignalHold, PrepareHold},
        {"SignalRemoveSpan", "SV", SignalRemoveSpan, PrepareSpan},
    };
}

} // namespace korvane

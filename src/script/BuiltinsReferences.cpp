#include "script/BuiltinSupport.h"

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

} // namespace

std::vector<TBuiltinImpl> ReferenceBuiltins() {
    return {
        {"prev", "", Prev, nullptr},
        {"prev", "V", PrevOr, nullptr},
        {"prev", "SV", PrevOf, nullptr},
        {"Ref", "SV", Ref, nullptr},
    };
}

} // namespace korvane

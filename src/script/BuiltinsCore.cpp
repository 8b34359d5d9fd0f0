#include "script/BuiltinCatalogue.h"

namespace korvane {

namespace {

// The value of a data array at the bar: wraps bare data arrays used as values.
void Current(TargSet& args, TScriptValue& result) {
    const TexprArg& a = args.Args[0];
    result = a.Stream ? a.Stream->GetCurrent() : a.Value;
}

// The statement's own previous value (its result stream stands on the previous bar).
void Prev(TargSet& args, TScriptValue& result) {
    result = args.StatementResults ? args.StatementResults->GetCurrent() : UndefinedValue();
}

// The same, with a default for an undefined previous value.
void PrevOr(TargSet& args, TScriptValue& result) {
    Prev(args, result);
    if (result.Undefined)
        result = args.Args[0].Value;
}

} // namespace

const std::vector<TBuiltinImpl>& BuiltinImplementations() {
    static const std::vector<TBuiltinImpl> list = {
        {"current", "S", Current, nullptr},
        {"prev", "", Prev, nullptr},
        {"prev", "V", PrevOr, nullptr},
    };
    return list;
}

} // namespace korvane

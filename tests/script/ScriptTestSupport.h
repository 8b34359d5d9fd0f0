#pragma once
#include "script/ScriptValue.h"

#include <ostream>
#include <string>
#include <vector>

namespace korvane {

// Readable script values in test failures.
inline void PrintTo(const TScriptValue& v, std::ostream* os) {
    if (v.Undefined)
        *os << "undefined(" << v.Value << ")";
    else
        *os << v.Value;
}

// Scripts whose incremental runs must give their full runs' values: averages, sums, bands,
// references backwards and forwards, self-references, forward statements.
inline const std::vector<std::string>& IncrementalScripts() {
    static const std::vector<std::string> scripts = {
        "m := mov(C, 5, E); d := C - m; su := sum(d, 4);",
        "t := mov(C, 4, TRI); wl := Wilders(C, 3); b := bbandtop(C, 4, E, 2);",
        "a := b + 1; b := Ref(C, -2) + prev(C, 1); f := Ref(C, 2); n := n + 1; q := PREV + C;",
        "u := MAupP(C, 3, W); sd := Stdev(C, 4, E); k := Stdev(C, 4, TRI); r := mov(f, 2, S); f := C * 2;",
    };
    return scripts;
}

} // namespace korvane

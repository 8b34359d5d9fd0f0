#pragma once
#include "script/ScriptValue.h"

#include <ostream>

namespace korvane {

// Readable script values in test failures.
inline void PrintTo(const TScriptValue& v, std::ostream* os) {
    if (v.Undefined)
        *os << "undefined(" << v.Value << ")";
    else
        *os << v.Value;
}

} // namespace korvane

#pragma once
#include "core/Rounding.h"
#include "script/BuiltinCatalogue.h"
#include "script/ExprArg.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane {

// Helpers shared by the built-in computations.

// An argument's value at the bar: its stream's current value when it has one.
inline TScriptValue ArgValue(const TexprArg& a) {
    return a.Stream ? a.Stream->GetCurrent() : a.Value;
}

// A count or period from a value: rounded, ties to even, clamped to a sane range.
inline int Periods(double v) {
    return static_cast<int>(RoundHalfEven(std::clamp(v, -1e9, 1e9)));
}

// The state series of that name declared by the call's prepare step.
inline IdataStream* StateSeries(const TargSet& args, const char* name) {
    TexprDataProvider* d = args.StateTable ? args.StateTable->FindDataArray(name) : nullptr;
    return d ? d->Stream : nullptr;
}

// The named data array standing on the bar being computed; null when the script has none.
// Only the built-ins that read arrays by name position them, so other calls pay nothing.
inline IdataStream* DataArrayAtBar(const TargSet& args, const char* name) {
    TexprDataProvider* d = args.DataArrays ? args.DataArrays->FindDataArray(name) : nullptr;
    if (!d || !d->Stream)
        return nullptr;
    d->Stream->SeekTo(args.Bar);
    return d->Stream;
}

// Declares one state series on a call node.
void DeclareState(TFExprNode& node, const char* name);

std::vector<TBuiltinImpl> MathBuiltins();
std::vector<TBuiltinImpl> AverageBuiltins();
std::vector<TBuiltinImpl> ReferenceBuiltins();

} // namespace korvane

#include "script/ScriptValue.h"

#include <cmath>

namespace korvane {

namespace {

bool EitherUndefined(const TScriptValue& a, const TScriptValue& b) {
    return a.Undefined || b.Undefined;
}
TScriptValue Flag(bool on) {
    return DefinedValue(on ? 1.0 : 0.0);
}

} // namespace

double CheckedNumber(double number) {
    if (std::isnan(number))
        throw EScriptMathError("Invalid floating point operation");
    if (std::isinf(number))
        throw EScriptMathError("Floating point overflow");
    return number;
}

double CheckedDivide(double a, double b) {
    if (b == 0.0)
        throw EScriptMathError(a == 0.0 || std::isnan(a) ? "Invalid floating point operation"
                                                         : "Floating point division by zero");
    return CheckedNumber(a / b);
}

TScriptValue ValueAdd(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : DefinedValue(CheckedNumber(a.Value + b.Value));
}

TScriptValue ValueSub(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : DefinedValue(CheckedNumber(a.Value - b.Value));
}

TScriptValue ValueMul(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : DefinedValue(CheckedNumber(a.Value * b.Value));
}

TScriptValue ValueDiv(const TScriptValue& a, const TScriptValue& b) {
    if (EitherUndefined(a, b) || std::fabs(b.Value) <= ArgEpsilon)
        return UndefinedValue();
    return DefinedValue(CheckedDivide(a.Value, b.Value));
}

TScriptValue ValueOr(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : Flag(a.Value != 0.0 || b.Value != 0.0);
}

TScriptValue ValueAnd(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : Flag(a.Value != 0.0 && b.Value != 0.0);
}

TScriptValue ValueNot(const TScriptValue& a) {
    return a.Undefined ? UndefinedValue() : Flag(a.Value == 0.0);
}

TScriptValue ValueMin(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : DefinedValue(MinNumber(a.Value, b.Value));
}

TScriptValue ValueMax(const TScriptValue& a, const TScriptValue& b) {
    return EitherUndefined(a, b) ? UndefinedValue() : DefinedValue(MaxNumber(a.Value, b.Value));
}

TScriptValue ValueAbs(const TScriptValue& a) {
    return a.Undefined ? UndefinedValue() : DefinedValue(std::fabs(a.Value));
}

bool ValueCompare(const TScriptValue& a, const TScriptValue& b, int& result) {
    if (EitherUndefined(a, b))
        return false;
    result = a.Value > b.Value ? 1 : (a.Value < b.Value ? -1 : 0);
    return true;
}

} // namespace korvane

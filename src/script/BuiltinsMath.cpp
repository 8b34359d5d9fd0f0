/*
 * Implements the scalar math, conditional, bar-position and price builtins of the script language,
 * and MathBuiltins lists them for registration. Each routine reads its arguments from a TargSet
 * and writes one TScriptValue. Most read only the numeric payload through X, so they look at
 * Value.Value whether or not the argument is marked undefined. Failing operations such as a
 * near-zero divisor, a negative square root or a non-finite power give an undefined result instead
 * of throwing. Only a few argument-count checks and error throw.
 */
#include "script/BuiltinSupport.h"
#include "script/ExprTree.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace korvane {

namespace {

// Degrees-to-radians factor: cos and sin take degrees, and Atan2 divides by it to give degrees
// back.
constexpr double kDegree = std::numbers::pi / 180.0;

// Numeric payload of argument k; the Undefined flag is not looked at, and k is not bounds-checked.
double X(const TargSet& a, size_t k = 0) {
    return a.Args[k].Value.Value;
}
// Every plain result passes through CheckedNumber before it is marked defined.
void Set(TScriptValue& r, double v) {
    r = DefinedValue(CheckedNumber(v));
}
// For the routines that give undefined when their one operation fails.
void SetOrUndefined(TScriptValue& r, double v) {
    // NaN and both infinities count as failure here.
    r = std::isfinite(v) ? DefinedValue(v) : UndefinedValue();
}

void AbsValue(TargSet& a, TScriptValue& r) {
    // Only ABS, IsDefined and IsUndefined check the argument count in this file.
    if (a.Args.empty())
        throw EargException("Invalid argument count in ABS function");
    r = ValueAbs(a.Args[0].Value);
}
void Neg(TargSet& a, TScriptValue& r) {
    Set(r, -X(a));
}
void Add(TargSet& a, TScriptValue& r) {
    r = ValueAdd(a.Args[0].Value, a.Args[1].Value);
}
void Sub(TargSet& a, TScriptValue& r) {
    r = ValueSub(a.Args[0].Value, a.Args[1].Value);
}
void Mul(TargSet& a, TScriptValue& r) {
    r = ValueMul(a.Args[0].Value, a.Args[1].Value);
}

void Div(TargSet& a, TScriptValue& r) {
    // Divisors within 1e-12 of zero, of either sign, count as zero: 1 / 1e-13 is undefined, not
    // 1e13.
    if (std::fabs(X(a, 1)) <= 1e-12)
        r = UndefinedValue();
    else
        Set(r, X(a) / X(a, 1));
}

void Mod(TargSet& a, TScriptValue& r) {
    const double x = X(a), y = X(a, 1);
    if (std::fabs(y) <= 1e-12)
        r = UndefinedValue();
    else
        Set(r, x - std::trunc(CheckedNumber(x / y)) * y);
}

void Power(TargSet& a, TScriptValue& r) {
    SetOrUndefined(r, std::pow(X(a), X(a, 1)));
}
void Sqrt(TargSet& a, TScriptValue& r) {
    // Negative inputs give undefined; sqrt(0) is 0.
    r = X(a) < 0 ? UndefinedValue() : DefinedValue(std::sqrt(X(a)));
}
void Exp(TargSet& a, TScriptValue& r) {
    Set(r, std::exp(X(a)));
}
void Log(TargSet& a, TScriptValue& r) {
    // Zero and negative inputs give undefined rather than -inf or NaN.
    r = X(a) <= 0 ? UndefinedValue() : DefinedValue(std::log(X(a)));
}
void Frac(TargSet& a, TScriptValue& r) {
    // The fraction keeps the sign of x: frac(-2.75) = -2.75 - (-2) = -0.75.
    Set(r, X(a) - std::trunc(X(a)));
}
void Int(TargSet& a, TScriptValue& r) {
    Set(r, std::trunc(X(a)));
}
// The default rounding mode rounds halves to the even neighbour.
void Round(TargSet& a, TScriptValue& r) {
    // So round(2.5) is 2 and round(3.5) is 4.
    Set(r, std::nearbyint(X(a)));
}

void ToInt32(TScriptValue& r, double v) {
    // Results outside the int32 range give undefined, though an in-range value is still kept as a
    // double.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        r = UndefinedValue();
    else
        r = DefinedValue(v);
}
void Floor(TargSet& a, TScriptValue& r) {
    ToInt32(r, std::floor(X(a)));
}
void Ceiling(TargSet& a, TScriptValue& r) {
    ToInt32(r, std::ceil(X(a)));
}

void Prec(TargSet& a, TScriptValue& r) {
    // A negative digit count gives undefined.
    if (X(a, 1) < 0) {
        r = UndefinedValue();
        return;
    }
    // The digit count is rounded by Periods and capped at 37, so prec(x, 2) works in steps of
    // 0.01.
    const double step = std::pow(10.0, -std::min(Periods(X(a, 1)), 37));
    // Adds 0.5 before truncating: prec(3.14159, 2) gives trunc(314.159 + 0.5) * 0.01 = 3.14.
    Set(r, std::trunc(CheckedNumber(X(a) / step) + 0.5) * step);
}

void Cos(TargSet& a, TScriptValue& r) {
    Set(r, std::cos(X(a) * kDegree));
}
void Sin(TargSet& a, TScriptValue& r) {
    Set(r, std::sin(X(a) * kDegree));
}

void Atan2(TargSet& a, TScriptValue& r) {
    // Arguments are (y, x) as in std::atan2. The degree result is moved from (-180, 180] into [0,
    // 360), so atan(-1, 0) gives -90 + 360 = 270.
    double angle = std::atan2(X(a), X(a, 1)) / kDegree;
    if (angle < 0)
        angle += 360;
    Set(r, angle);
}
void Atan(TargSet& a, TScriptValue& r) {
    // The one-argument form returns radians, unlike the degree-based two-argument form.
    Set(r, std::atan(X(a)));
}
void Min(TargSet& a, TScriptValue& r) {
    r = ValueMin(a.Args[0].Value, a.Args[1].Value);
}
void Max(TargSet& a, TScriptValue& r) {
    r = ValueMax(a.Args[0].Value, a.Args[1].Value);
}

void Random(TargSet&, TScriptValue& r) {
    // One generator per thread, seeded once from random_device on first use, so threads never
    // share generator state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    // Uniform in [0, 1).
    r = DefinedValue(std::uniform_real_distribution<double>(0.0, 1.0)(generator));
}

void If(TargSet& a, TScriptValue& r) {
    const TScriptValue c = a.Args[0].Value;
    // A condition is true only when it is defined and non-zero, so an undefined condition picks
    // the third argument. Both branch values are read from Args.
    r = !c.Undefined && c.Value != 0 ? a.Args[1].Value : a.Args[2].Value;
}

void Error(TargSet& a, TScriptValue& r) {
    // A non-zero first argument raises EScriptAssert carrying the text of the second argument;
    // otherwise the call yields 0.
    if (X(a) != 0)
        throw EScriptAssert(a.Args[1].Text);
    r = DefinedValue(0);
}

void IsDefined(TargSet& a, TScriptValue& r) {
    if (a.Args.empty())
        throw EargException("Invalid argument count in \"IsDefined\" function");
    // Answers a defined 1 or 0, so this result itself is never undefined.
    r = DefinedValue(ArgValue(a.Args[0]).Undefined ? 0 : 1);
}

void IsUndefined(TargSet& a, TScriptValue& r) {
    if (a.Args.empty())
        throw EargException("Invalid argument count in \"IsUndefined\" function");
    r = DefinedValue(ArgValue(a.Args[0]).Undefined ? 1 : 0);
}

void BarIndex(TargSet& a, TScriptValue& r) {
    // One-based position of the current bar; undefined when no statement results are attached.
    r = a.StatementResults ? DefinedValue(a.StatementResults->CurrentIndex() + 1) : UndefinedValue();
}
void BarCount(TargSet& a, TScriptValue& r) {
    // BarCount is BarIndex plus one, and it is undefined in the same case.
    BarIndex(a, r);
    if (!r.Undefined)
        r.Value += 1;
}

void Current(TargSet& a, TScriptValue& r) {
    r = ArgValue(a.Args[0]);
}
bool CurrentColumns(const TColumnCall& c) {
    // Column form for current: it only sets SameAs to 0 and reports success, writing nothing to
    // Out.
    c.SameAs = 0;
    return true;
}

// The named price array at the bar.
TScriptValue Price(const TargSet& a, const char* name) {
    IdataStream* s = DataArrayAtBar(a, name);
    // A missing array gives undefined instead of failing.
    return s ? s->GetCurrent() : UndefinedValue();
}

void TypicalPrice(TargSet& a, TScriptValue& r) {
    const TScriptValue h = Price(a, "HIGH"), l = Price(a, "LOW"), c = Price(a, "CLOSE");
    // Any missing price makes the average undefined.
    r = h.Undefined || l.Undefined || c.Undefined ? UndefinedValue()
                                                  : DefinedValue((h.Value + l.Value + c.Value) / 3);
}

void MedianPrice(TargSet& a, TScriptValue& r) {
    const TScriptValue h = Price(a, "HIGH"), l = Price(a, "LOW");
    r = h.Undefined || l.Undefined ? UndefinedValue() : DefinedValue((h.Value + l.Value) / 2);
}

void WeightedClose(TargSet& a, TScriptValue& r) {
    const TScriptValue c = Price(a, "CLOSE");
    // (2 * CLOSE + HIGH + LOW) / 4, built from the Value* helpers instead of the explicit
    // undefined checks used above.
    r = ValueDiv(ValueAdd(ValueAdd(ValueMul(DefinedValue(2), c), Price(a, "HIGH")), Price(a, "LOW")),
                 DefinedValue(4));
}

} // namespace

std::vector<TBuiltinImpl> MathBuiltins() {
    // Each row holds the name, the argument signature, the per-bar routine and a preparation hook,
    // and the current row also has a column routine. atan has two rows with different signatures:
    // VV maps to the degree form and V to the radian one, which atan1 also names.
    return {
        {"abs", "V", AbsValue, nullptr},
        {"neg", "V", Neg, nullptr},
        {"add", "VV", Add, nullptr},
        {"sub", "VV", Sub, nullptr},
        {"mul", "VV", Mul, nullptr},
        {"div", "VV", Div, nullptr},
        {"mod", "VV", Mod, nullptr},
        {"power", "VV", Power, nullptr},
        {"sqrt", "V", Sqrt, nullptr},
        {"exp", "V", Exp, nullptr},
        {"log", "V", Log, nullptr},
        {"frac", "V", Frac, nullptr},
        {"int", "V", Int, nullptr},
        {"round", "V", Round, nullptr},
        {"Floor", "V", Floor, nullptr},
        {"ceiling", "V", Ceiling, nullptr},
        {"prec", "VV", Prec, nullptr},
        {"cos", "V", Cos, nullptr},
        {"sin", "V", Sin, nullptr},
        {"atan", "VV", Atan2, nullptr},
        {"atan", "V", Atan, nullptr},
        {"atan1", "V", Atan, nullptr},
        {"min", "VV", Min, nullptr},
        {"max", "VV", Max, nullptr},
        {"Random", "", Random, nullptr},
        {"if", "VVV", If, nullptr},
        {"error", "VT", Error, nullptr},
        {"IsDefined", "S", IsDefined, nullptr},
        {"IsUndefined", "S", IsUndefined, nullptr},
        {"BarIndex", "", BarIndex, nullptr},
        {"BarCount", "", BarCount, nullptr},
        {"current", "S", Current, nullptr, CurrentColumns},
        {"TP", "", TypicalPrice, nullptr},
        {"MP", "", MedianPrice, nullptr},
        {"wc", "", WeightedClose, nullptr},
    };
}

} // namespace korvane

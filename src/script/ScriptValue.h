#pragma once
#include <stdexcept>

namespace korvane {

// A script value: an undefined flag and a number. A value reported as undefined carries 0
// unless said otherwise. Defined values are always finite: arithmetic that would overflow or
// be invalid raises EScriptMathError instead of producing an infinity or a NaN.
struct TScriptValue {
    bool Undefined = false;
    double Value = 0.0;

    bool operator==(const TScriptValue&) const = default;
};

inline TScriptValue MakeValue(bool undefined, double number) {
    return {undefined, number};
}
inline TScriptValue DefinedValue(double number) {
    return {false, number};
}
inline TScriptValue UndefinedValue() {
    return {true, 0.0};
}

// The greater and the lesser of two defined numbers, the first one when they are equal (as the C
// library's fmax and fmin give them here), without a call.
inline double MaxNumber(double a, double b) {
    return a < b ? b : a;
}
inline double MinNumber(double a, double b) {
    return b < a ? b : a;
}

// The smallest divisor the script arithmetic accepts: ten times 2^-64 (about 5.42e-19).
constexpr double ArgEpsilon = 10.0 * 0x1p-64;

// Floating-point overflow, invalid operation or division by zero in a script calculation. The
// evaluator turns it into an undefined value of the failing node at that bar.
class EScriptMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number itself when finite; else raises EScriptMathError (overflow for an infinity,
// invalid operation for a NaN).
double CheckedNumber(double number);
// a / b, raising EScriptMathError for b = 0 or an overflowing result.
double CheckedDivide(double a, double b);

// Operators of the language: undefined when an operand is undefined (see each for the rest).
TScriptValue ValueAdd(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueSub(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueMul(const TScriptValue& a, const TScriptValue& b);
// Undefined also when |b| <= ArgEpsilon.
TScriptValue ValueDiv(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueOr(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueAnd(const TScriptValue& a, const TScriptValue& b);
// 1 when a is exactly 0, else 0.
TScriptValue ValueNot(const TScriptValue& a);
TScriptValue ValueMin(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueMax(const TScriptValue& a, const TScriptValue& b);
TScriptValue ValueAbs(const TScriptValue& a);
// False (result untouched) when an operand is undefined; else result is 1, -1 or 0 as a > b,
// a < b or neither.
bool ValueCompare(const TScriptValue& a, const TScriptValue& b, int& result);

} // namespace korvane

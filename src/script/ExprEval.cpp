/*
 * Evaluates a parsed expression tree one bar at a time. EvaluateAtBar is the entry for every node:
 * when the node owns its history it cuts that history back before the bar on a first pass, gets
 * the value from ValueOf and appends it to the history. ValueOf dispatches on the node kind,
 * folding operator chains left to right through Combine and sending calls to EvaluateCall.
 * EvaluateCall builds the call's argument set once in PrepareArgs, positions every argument,
 * result and state stream at the bar, then runs either the user function's own copy or the
 * built-in's callback. A math error thrown inside a node costs only that node's value; the first
 * message is kept per thread until TakeScriptMathError takes it.
 */
#include "core/Rounding.h"
#include "platform/TextCase.h"
#include "script/ExprTree.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace korvane {

namespace {

// One comparison of a relational chain: 1, 0 or undefined.
TScriptValue Compare(const TScriptValue& a, const TScriptValue& b, uint8_t op) {
    // An undefined operand still gives a defined answer for equality, which holds only when both
    // sides are undefined, and for inequality, which holds when just one is (undefined <> 3 gives
    // 1). Every ordering comparison with an undefined side is undefined.
    if (a.Undefined || b.Undefined) {
        const bool both = a.Undefined && b.Undefined;
        if (op == opEq)
            return DefinedValue(both ? 1 : 0);
        if (op == opNe)
            return DefinedValue(both ? 0 : 1);
        return UndefinedValue();
    }
    bool r = false;
    switch (op) {
    case opEq:
        // Equality allows an absolute difference of up to 1e-16.
        r = std::fabs(a.Value - b.Value) <= 1e-16;
        break;
    case opNe:
        r = a.Value != b.Value;
        break;
    case opGt:
        r = a.Value > b.Value;
        break;
    case opGe:
        r = a.Value >= b.Value;
        break;
    case opLt:
        // Less-than is computed as "not greater or equal", and less-or-equal as "not greater", so
        // an unordered (NaN) operand makes both give 1.
        r = !(a.Value >= b.Value);
        break;
    case opLe:
        r = !(a.Value > b.Value);
        break;
    default:
        break;
    }
    return DefinedValue(r ? 1 : 0);
}

// The operator that joins an operand to the value on its left is stored on that operand, and the
// chain's kind picks the family. Relational chains fall to the default, so a < b < c is folded as
// (a < b) < c.
TScriptValue Combine(uint8_t kind, const TScriptValue& left, const TExprNode& operand,
                     const TScriptValue& right) {
    switch (kind) {
    case nkAdditive:
        return operand.Operator == opSub ? ValueSub(left, right) : ValueAdd(left, right);
    case nkMultiplicative:
        return operand.Operator == opDiv ? ValueDiv(left, right) : ValueMul(left, right);
    case nkAnd:
        return ValueAnd(left, right);
    case nkOr:
        return ValueOr(left, right);
    default:
        return Compare(left, right, operand.Operator);
    }
}

TScriptValue EvaluateCall(TFExprNode& node, int bar, bool first);

// A string node has no numeric value here; a call reads its text through the argument set instead.
TScriptValue ValueOf(TExprNode& node, int bar, bool first) {
    switch (node.Kind) {
    case nkNumber:
        return node.Literal;
    case nkConstant:
        return static_cast<TVarExprNode&>(node).Constant->Value;
    case nkString:
        return UndefinedValue();
    case nkDataArray: {
        IdataStream* s = static_cast<TDPExprNode&>(node).Array->Stream;
        if (!s)
            return UndefinedValue();
        s->SeekTo(bar);
        return s->GetCurrent();
    }
    case nkUnary: {
        const TScriptValue v = EvaluateAtBar(node.Child(0), bar, first);
        // A unary node's operator is stored on its single child, as ParseUnary sets it.
        const uint8_t op = node.Child(0).Operator;
        if (op == opNeg)
            return v.Undefined ? v : DefinedValue(-v.Value);
        return op == opNot ? ValueNot(v) : v;
    }
    case nkRelational:
    case nkAdditive:
    case nkMultiplicative:
    case nkAnd:
    case nkOr: {
        // Folds from the left, so a - b - c is computed as (a - b) - c.
        TScriptValue left = EvaluateAtBar(node.Child(0), bar, first);
        for (int k = 1; k < node.ChildCount(); ++k) {
            TExprNode& operand = node.Child(k);
            left = Combine(node.Kind, left, operand, EvaluateAtBar(operand, bar, first));
        }
        return left;
    }
    case nkStatementVar: {
        const auto& v = static_cast<TmountVarExprNode&>(node);
        IdataStream* s = v.Target ? v.Target->GetStream() : nullptr;
        if (!s)
            return UndefinedValue();
        s->SeekTo(bar);
        return s->GetCurrent();
    }
    // Parameters of the user function being compiled read the argument set that its call node's
    // PrepareArgs published as CurrentArgs.
    case nkParamValue:
    case nkParamArray: {
        TcustomFunc* f = node.Tree->CompilingFunction;
        if (!f || !f->CurrentArgs || node.ParamIndex >= f->CurrentArgs->Args.size())
            return UndefinedValue();
        TexprArg& arg = f->CurrentArgs->Args[node.ParamIndex];
        if (node.Kind == nkParamValue || !arg.Stream)
            return arg.Value;
        // A series parameter borrows the argument's stream as its history and marks it external,
        // so EvaluateAtBar never cuts or appends to it.
        node.HistoryStream = arg.Stream;
        node.ExternalHistory = true;
        arg.Stream->SeekTo(bar);
        return arg.Stream->GetCurrent();
    }
    case nkCall:
        return EvaluateCall(static_cast<TFExprNode&>(node), bar, first);
    default:
        return UndefinedValue();
    }
}

// Runs once per call node, until ResetTree drops Args. The call's own history goes in as
// OwnResults only when the node owns it.
void PrepareArgs(TFExprNode& node) {
    TExprTree& tree = *node.Tree;
    node.Args = std::make_unique<TargSet>();
    TargSet& a = *node.Args;
    a.Args.resize(static_cast<size_t>(node.ChildCount()));
    a.ContextValue = tree.ContextValue;
    a.StateTable = node.StateTable.get();
    a.DataArrays = tree.DataArrays;
    a.OwnResults = node.ExternalHistory ? nullptr : node.HistoryStream;
    a.StatementResults = tree.ResultVar ? tree.ResultVar->Stream : nullptr;
    a.TradingContext = tree.TradingContext;
    if (node.IsUserFunction)
        node.OwnCopy->CurrentArgs = node.Args.get();
    // Only state-table entries that are data providers with a stream are collected; these are cut
    // back before each bar.
    node.StateStreams.clear();
    for (int k = 0; node.StateTable && k < node.StateTable->Count(); ++k)
        if (auto* d = dynamic_cast<TexprDataProvider*>(node.StateTable->Item(k)); d && d->Stream)
            node.StateStreams.push_back(d->Stream);
    // After its first call, "Ref" asks the histories around it to keep its look-back.
    node.RequestsDepth =
        !node.IsUserFunction && node.ChildCount() == 2 && SameText(node.Function->Name, "Ref");
}

TScriptValue EvaluateCall(TFExprNode& node, int bar, bool first) {
    if (!node.Args)
        PrepareArgs(node);
    TargSet& set = *node.Args;
    bool undefinedArg = false;
    for (int k = 0; k < node.ChildCount(); ++k) {
        TExprNode& child = node.Child(k);
        TexprArg& arg = set.Args[static_cast<size_t>(k)];
        // A data array argument is handed over as its stream and never evaluated.
        if (child.Kind == nkDataArray) {
            arg.Stream = static_cast<TDPExprNode&>(child).Array->Stream;
        } else {
            arg.Value = EvaluateAtBar(child, bar, first);
            if (child.Kind == nkString)
                arg.Text = static_cast<TStringConstExprNode&>(child).Text;
            else if (arg.Value.Undefined)
                undefinedArg = true;
            // Any other argument also passes its own history, if it has one, so that series
            // built-ins can look back.
            arg.Stream = child.History();
        }
        if (arg.Stream)
            arg.Stream->SeekTo(bar);
    }
    set.Bar = bar;
    // Result streams stand on the previous bar, so the callback sees bar - 1 as the last value
    // already computed.
    if (set.StatementResults)
        set.StatementResults->SeekTo(bar - 1);
    if (set.OwnResults)
        set.OwnResults->SeekTo(bar - 1);
    // State is cut back to bar - 1, so a bar that is computed again starts from the state the bar
    // before left.
    for (IdataStream* state : node.StateStreams)
        CutAfter(*state, bar - 1);

    TScriptValue result = UndefinedValue();
    if (node.IsUserFunction) {
        result = node.OwnCopy->CalculateAt(bar, first);
    } else if (!undefinedArg || node.Function->AcceptsUndefined) {
        node.Function->Callback(set, result);
        if (!result.Undefined)
            CheckedNumber(result.Value);
    }
    // Only the first evaluation asks for depth. For example, Ref(x, -3.5) gives fabs 3.5, which
    // RoundHalfEven makes 4, and 4 goes to every history from this node up to the root.
    if (node.RequestsDepth) {
        node.RequestsDepth = false;
        const TScriptValue n = set.Args[1].Value;
        if (!n.Undefined)
        {
            // A look-back beyond any history (or not a number) asks for all of it.
            const double depth = std::fabs(n.Value);
            node.PropagateDepth(depth <= INT_MAX ? static_cast<int>(RoundHalfEven(depth)) : INT_MAX);
        }
    }
    return result;
}

// The first floating-point failure of the calculation running on this thread.
thread_local std::string firstMathError;

} // namespace

// Returns the message and leaves it empty, so the next calculation records its own first error.
std::string TakeScriptMathError() {
    return std::exchange(firstMathError, std::string());
}

void AppendAtEnd(IdataStream& stream, const TScriptValue& value) {
    stream.SeekTo(stream.LastIndex());
    stream.Append(value);
}

void CutAfter(IdataStream& stream, int last) {
    stream.DropAfter(std::max(last, -1)); // an empty stream never gets below -1
}

TScriptValue EvaluateAtBar(TExprNode& node, int bar, bool first) {
    // External histories belong to another node or to an argument, so they are neither cut nor
    // appended to here.
    const bool own = node.HistoryStream && !node.ExternalHistory;
    // Bar i is computed again: whatever the history holds for it (and after it) goes.
    if (own && first)
        CutAfter(*node.HistoryStream, bar - 1);
    TScriptValue value;
    try {
        value = ValueOf(node, bar, first);
    } catch (const EScriptMathError& e) {
        // Only this node's value at this bar is lost; the run goes on with undefined.
        if (firstMathError.empty())
            firstMathError = e.what();
        value = UndefinedValue();
    }
    // The value is appended even when it is undefined or a math error replaced it.
    if (own)
        AppendAtEnd(*node.HistoryStream, value);
    return value;
}

} // namespace korvane

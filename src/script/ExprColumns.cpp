#include "script/ExprColumns.h"

#include "script/ColumnCall.h"
#include "script/ColumnLanes.h"
#include "script/ExprTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace korvane {

std::vector<double>& TColumnScratch::Take() {
    if (free_.empty())
        free_.push_back(std::make_unique<std::vector<double>>());
    taken_.push_back(std::move(free_.back()));
    free_.pop_back();
    return *taken_.back();
}

void TColumnScratch::Give(std::vector<double>& column) {
    for (size_t k = taken_.size(); k-- > 0;)
        if (taken_[k].get() == &column) {
            free_.push_back(std::move(taken_[k]));
            taken_.erase(taken_.begin() + static_cast<long>(k));
            return;
        }
}

void ReadColumn(IdataStream& s, int to, std::vector<double>& out) {
    out.resize(static_cast<size_t>(to + 1));
    double* x = out.data();
    if (const double* all = s.SeekTo(to) == to ? s.Back(to + 1) : nullptr) {
        std::copy(all, all + to + 1, x);
        return;
    }
    for (int i = 0; i <= to; ++i) {
        s.SeekTo(i);
        const TScriptValue v = s.GetCurrent();
        x[i] = v.Undefined ? kNoValue : v.Value;
    }
}

const double* TColumnScratch::Read(IdataStream& stream, int to) {
    // A stream that keeps its numbers in one block is read where it lies.
    if (stream.SeekTo(to) == to)
        if (const double* all = stream.Back(to + 1))
            return all;
    for (auto& [s, column] : read_)
        if (s == &stream && static_cast<int>(column->size()) == to + 1)
            return column->data();
    std::vector<double>& column = Take();
    ReadColumn(stream, to, column);
    read_.emplace_back(&stream, &column);
    return column.data();
}

bool TColumnScratch::Passing(const double* column) const {
    for (const auto& read : read_)
        if (read.second->data() == column)
            return false;
    return std::any_of(taken_.begin(), taken_.end(), [column](const auto& c) { return c->data() == column; });
}

void TColumnScratch::Keep(const double* column) {
    for (size_t k = 0; k < taken_.size(); ++k)
        if (taken_[k]->data() == column) {
            kept_.push_back(std::move(taken_[k]));
            taken_.erase(taken_.begin() + static_cast<long>(k));
            return;
        }
}

void TColumnScratch::Forget() {
    Shared.clear();
    Operators.clear();
    for (auto& read : read_)
        Give(*read.second);
    read_.clear();
    for (auto& column : kept_)
        free_.push_back(std::move(column));
    kept_.clear();
}

namespace {

// A scratch column held for as long as the lease lives.
class Lease {
public:
    explicit Lease(TColumnScratch& scratch, int size) : scratch_(scratch), column_(&scratch.Take()) {
        column_->resize(static_cast<size_t>(size));
    }
    ~Lease() { scratch_.Give(*column_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    double* data() { return column_->data(); }

private:
    TColumnScratch& scratch_;
    std::vector<double>* column_;
};

// A node's values over bars 0 .. to: a column, or one value on every bar.
struct Col {
    const double* x = nullptr;
    double value = kNoValue;
    bool defined = false; // known to hold no undefined value
};

bool IsConstant(const Col& c) {
    return !c.x;
}

bool IsNaN(double v) {
    return v != v;
}
LaneMask IsNaN(Lanes v) {
    return v != v;
}

// on ? a : b, lane by lane for lanes.
template <class M, class T> T Blend(M on, T a, T b) {
    return on ? a : b;
}

template <class T, class M> T MaskFlag(M on) {
    return Blend(on, Fill<T>(1.0), Fill<T>(0.0));
}

// An operand of an operator over a block of bars: a column, or one value on every bar. Undefined:
// where it is NaN, known to be nowhere for a defined constant.
struct ColumnOperand {
    const double* x;
    Lanes At(int i) const { return LoadLanes(x + i); }
    double One(int i) const { return x[i]; }
    static LaneMask Undefined(Lanes v) { return IsNaN(v); }
    bool AnyUndefinedIn(int from, int to) const { return AnyUndefined(x + from, to - from); }
};
struct DefinedConstant {
    Lanes lanes;
    double value;
    Lanes At(int) const { return lanes; }
    double One(int) const { return value; }
    static LaneMask Undefined(Lanes) { return LaneMask{}; }
    static bool AnyUndefinedIn(int, int) { return false; }
};
struct Constant : DefinedConstant {
    static LaneMask Undefined(Lanes v) { return IsNaN(v); }
    bool AnyUndefinedIn(int, int) const { return IsNaN(value); }
};

// What an operation does beyond f: whether its result may overflow (then searched for an
// infinity), and whether it is undefined wherever an operand is (f then gives it for defined
// operands only).
enum class Operation { Arithmetic, Plain, Compare, Divide };

bool AnyInfinite(const double* x, int n);

// out[i] = f(a(i), b(i)) over n bars, two at a time; false when a result is infinite (a math
// error, which the per-bar path reports). defined: whether every result is (meaningless when
// false).
template <Operation Op, class A, class B, class F>
bool Run(const A& a, const B& b, double* out, int n, bool& defined, F f) {
    constexpr bool mayOverflow = Op == Operation::Arithmetic || Op == Operation::Divide;
    constexpr bool undefinedOperands = Op == Operation::Compare || Op == Operation::Divide;
    // Blocks small enough to stay in the first-level cache: an operator whose operands may be
    // undefined first reads whether they are in the block, and steps without selecting for them
    // when not; results are searched for an infinity only in a block holding a result that is
    // not finite.
    constexpr int block = 512;
    LaneMask odd{};
    bool overflow = false;
    int i = 0;
    for (const int pairs = n & ~1; i < pairs;) {
        const int start = i, end = std::min(pairs, i + block);
        LaneMask blockOdd{};
        // Element by element: the output may be an operand. Unrolled, as one step is short.
        const auto steps = [&](auto withUndefined) {
#pragma GCC unroll 4
            for (; i < end; i += 2) {
                const Lanes x = a.At(i), y = b.At(i);
                Lanes r = f(x, y);
                LaneMask undefined{};
                if constexpr (decltype(withUndefined)::value) {
                    undefined = A::Undefined(x) | B::Undefined(y);
                    r = Blend(undefined, Fill<Lanes>(kNoValue), r);
                }
                if constexpr (Op == Operation::Compare)
                    blockOdd |= undefined; // a flag is undefined only where an operand is
                else
                    // r - r is +0 for a finite r and NaN for NaN or an infinity: its bits are nonzero then.
                    blockOdd |= reinterpret_cast<LaneMask>(r - r);
                StoreLanes(out + i, r);
            }
        };
        if constexpr (undefinedOperands) {
            if (a.AnyUndefinedIn(start, end) || b.AnyUndefinedIn(start, end))
                steps(std::true_type{});
            else
                steps(std::false_type{});
        } else {
            steps(std::false_type{});
        }
        if (mayOverflow && AnyLane(blockOdd))
            overflow |= AnyInfinite(out + start, end - start);
        odd |= blockOdd;
    }
    bool undefined = AnyLane(odd);
    for (; i < n; ++i) {
        const double x = a.One(i), y = b.One(i);
        double r = f(x, y);
        if (undefinedOperands && (IsNaN(x) || IsNaN(y)))
            r = kNoValue;
        out[i] = r;
        undefined |= IsNaN(r);
        overflow |= mayOverflow && Abs(r) == HUGE_VAL;
    }
    defined = !undefined;
    return !overflow;
}

template <Operation Op, class F>
bool Apply(const Col& a, const Col& b, double* out, int n, bool& defined, F f) {
    const auto run = [&](const auto& left, const auto& right) {
        return Run<Op>(left, right, out, n, defined, f);
    };
    const auto constant = [](const Col& c) { return Constant{{Fill<Lanes>(c.value), c.value}}; };
    const auto known = [](const Col& c) { return DefinedConstant{Fill<Lanes>(c.value), c.value}; };
    if (a.x && b.x)
        return run(ColumnOperand{a.x}, ColumnOperand{b.x});
    if (a.x)
        return IsNaN(b.value) ? run(ColumnOperand{a.x}, constant(b)) : run(ColumnOperand{a.x}, known(b));
    if (b.x)
        return IsNaN(a.value) ? run(constant(a), ColumnOperand{b.x}) : run(known(a), ColumnOperand{b.x});
    return run(constant(a), constant(b));
}

// Without an early exit, eight lanes at a time: the columns are long and almost never hold one.
bool AnyInfinite(const double* x, int n) {
    const Lanes inf = Fill<Lanes>(HUGE_VAL);
    LaneMask m0{}, m1{}, m2{}, m3{};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // NaN (undefined) compares false and is passed over.
        m0 |= Abs(LoadLanes(x + i)) == inf;
        m1 |= Abs(LoadLanes(x + i + 2)) == inf;
        m2 |= Abs(LoadLanes(x + i + 4)) == inf;
        m3 |= Abs(LoadLanes(x + i + 6)) == inf;
    }
    bool any = AnyLane(m0 | m1 | m2 | m3);
    for (; i < n; ++i)
        any |= Abs(x[i]) == HUGE_VAL;
    return any;
}

} // namespace

bool AnyUndefined(const double* x, int n) {
    LaneMask m0{}, m1{}, m2{}, m3{};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        m0 |= IsNaN(LoadLanes(x + i));
        m1 |= IsNaN(LoadLanes(x + i + 2));
        m2 |= IsNaN(LoadLanes(x + i + 4));
        m3 |= IsNaN(LoadLanes(x + i + 6));
    }
    bool any = AnyLane(m0 | m1 | m2 | m3);
    for (; i < n; ++i)
        any |= IsNaN(x[i]);
    return any;
}

namespace {

// The operators of TColumnComparison's kinds, in their order.
constexpr uint8_t kComparisonOps[] = {opGt, opGe, opLt, opLe};

// One operator of the language on column values, as the per-bar operators give it.
bool CombineColumns(uint8_t kind, uint8_t op, const Col& a, const Col& b, double* out, int n, bool& defined) {
    using enum Operation;
    switch (kind) {
    case nkAdditive:
        if (op == opSub)
            return Apply<Arithmetic>(a, b, out, n, defined, [](auto x, auto y) { return x - y; });
        return Apply<Arithmetic>(a, b, out, n, defined, [](auto x, auto y) { return x + y; });
    case nkMultiplicative:
        if (op == opDiv)
            return Apply<Divide>(a, b, out, n, defined, [](auto x, auto y) {
                // Undefined also when |y| is too close to 0 to divide by.
                return Blend(Abs(y) <= Fill<decltype(y)>(ArgEpsilon), Fill<decltype(x)>(kNoValue), x / y);
            });
        return Apply<Arithmetic>(a, b, out, n, defined, [](auto x, auto y) { return x * y; });
    case nkAnd:
        return Apply<Compare>(a, b, out, n, defined, [](auto x, auto y) {
            using T = decltype(x);
            return MaskFlag<T>((x != Fill<T>(0.0)) & (y != Fill<T>(0.0)));
        });
    case nkOr:
        return Apply<Compare>(a, b, out, n, defined, [](auto x, auto y) {
            using T = decltype(x);
            return MaskFlag<T>((x != Fill<T>(0.0)) | (y != Fill<T>(0.0)));
        });
    default:
        break;
    }
    switch (op) {
    case opEq:
        return Apply<Plain>(a, b, out, n, defined, [](auto x, auto y) {
            using T = decltype(x);
            // Undefined equals undefined only.
            const auto nx = IsNaN(x), ny = IsNaN(y);
            return Blend(nx | ny, MaskFlag<T>(nx & ny), MaskFlag<T>(Abs(x - y) <= Fill<T>(1e-16)));
        });
    case opNe:
        return Apply<Plain>(a, b, out, n, defined, [](auto x, auto y) {
            using T = decltype(x);
            const auto nx = IsNaN(x), ny = IsNaN(y);
            return Blend(nx | ny, MaskFlag<T>(nx ^ ny), MaskFlag<T>(x != y));
        });
    case opGt:
        return Apply<Compare>(a, b, out, n, defined,
                              [](auto x, auto y) { return MaskFlag<decltype(x)>(x > y); });
    case opGe:
        return Apply<Compare>(a, b, out, n, defined,
                              [](auto x, auto y) { return MaskFlag<decltype(x)>(x >= y); });
    case opLt:
        return Apply<Compare>(a, b, out, n, defined,
                              [](auto x, auto y) { return MaskFlag<decltype(x)>(x < y); });
    case opLe:
        return Apply<Compare>(a, b, out, n, defined,
                              [](auto x, auto y) { return MaskFlag<decltype(x)>(x <= y); });
    default:
        return Apply<Plain>(a, b, out, n, defined, [](auto x, auto) { return Fill<decltype(x)>(0.0); });
    }
}

double ValueOrNaN(const TScriptValue& v) {
    return v.Undefined ? kNoValue : v.Value;
}

// One statement's tree, walked once: each node's column is made from its children's.
class Walk final : public IColumnSource {
public:
    Walk(int to, const std::vector<IdataStream*>& complete, TColumnScratch& scratch)
        : to_(to), bars_(to + 1), complete_(complete), scratch_(scratch),
          sharedBefore_(scratch.Shared.size()), operatorsBefore_(scratch.Operators.size()) {}

    // The node's values into col, backed by a lease from leases when computed here.
    bool Node(TExprNode& node, Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        switch (node.Kind) {
        case nkNumber:
            col.value = ValueOrNaN(node.Literal);
            break;
        case nkConstant:
            col.value = ValueOrNaN(static_cast<TVarExprNode&>(node).Constant->Value);
            break;
        case nkString:
            col.value = kNoValue;
            break;
        case nkDataArray: {
            IdataStream* s = static_cast<TDPExprNode&>(node).Array->Stream;
            if (!s)
                return false;
            col.x = scratch_.Read(*s, to_);
            break;
        }
        case nkStatementVar: {
            const auto& v = static_cast<TmountVarExprNode&>(node);
            IdataStream* s = v.Target ? v.Target->GetStream() : nullptr;
            if (!s || std::find(complete_.begin(), complete_.end(), s) == complete_.end())
                return false;
            col.x = scratch_.Read(*s, to_);
            break;
        }
        case nkUnary: {
            Col operand;
            if (!Node(node.Child(0), operand, leases))
                return false;
            const uint8_t op = node.Child(0).Operator;
            if (op != opNeg && op != opNot) {
                col = operand;
                break;
            }
            const auto f = [op](double v) {
                return std::isnan(v) ? v : (op == opNeg ? -v : MaskFlag<double>(v == 0.0));
            };
            if (IsConstant(operand)) {
                col.value = f(operand.value);
                break;
            }
            double* out = Target(node, col, leases);
            for (int i = 0; i < bars_; ++i)
                out[i] = f(operand.x[i]);
            break;
        }
        case nkRelational:
        case nkAdditive:
        case nkMultiplicative:
        case nkAnd:
        case nkOr: {
            // Each operand is applied as it comes, its column given back before the next is
            // made: the calculation keeps to two columns, still in the cache, however long the
            // chain.
            Col left;
            std::vector<std::unique_ptr<Lease>> leftLeases;
            if (!Node(node.Child(0), left, leftLeases))
                return false;
            double* out = nullptr;
            for (int k = 1; k < node.ChildCount(); ++k) {
                Col right;
                std::vector<std::unique_ptr<Lease>> rightLeases;
                if (!Node(node.Child(k), right, rightLeases))
                    return false;
                const uint8_t op = node.Child(k).Operator;
                bool defined;
                if (IsConstant(left) && IsConstant(right)) {
                    // Leading constants fold into one value.
                    double r;
                    if (!CombineColumns(node.Kind, op, left, Col{&right.value}, &r, 1, defined))
                        return false;
                    left.value = r;
                    continue;
                }
                const bool alone = node.ChildCount() == 2;
                const TColumnKey key = alone ? OperatorKey(node, left, right) : TColumnKey{};
                const TColumnScratch::TOperatorColumn* same = alone ? SameOperator(key) : nullptr;
                if (same && !Filled(node)) {
                    left = Col{same->Values, kNoValue, same->Defined};
                    break;
                }
                if (!out) {
                    col = left;
                    out = Target(node, col, leases);
                }
                if (same) {
                    std::copy_n(same->Values, bars_, out);
                    defined = same->Defined;
                } else if (!CombineColumns(node.Kind, op, left, right, out, bars_, defined)) {
                    return false;
                }
                if (alone && !same && Lasting(key)) {
                    // An argument's column in scratch lasts for the equal operators after it.
                    if (Unread(node))
                        scratch_.Keep(out);
                    if (!scratch_.Passing(out))
                        scratch_.Operators.push_back({key, out, defined});
                }
                left = Col{out, kNoValue, defined};
                leftLeases.clear();
            }
            col = left;
            for (auto& lease : leftLeases)
                leases.push_back(std::move(lease));
            break;
        }
        case nkCall:
            if (!Call(static_cast<TFExprNode&>(node), col, leases))
                return false;
            break;
        default:
            return false;
        }
        if (Unread(node))
            return Leave(*node.HistoryStream, col, leases);
        if (OwnHistory(node))
            return Store(*node.HistoryStream, col, leases);
        return true;
    }

    const double* Array(const char* name) override {
        TVarSet* arrays = call_ ? call_->Tree->DataArrays : nullptr;
        TexprDataProvider* d = arrays ? arrays->FindDataArray(name) : nullptr;
        return d && d->Stream ? scratch_.Read(*d->Stream, to_) : nullptr;
    }

    double* State(const char* name) override {
        const TState* state = Given(name, bars_);
        return state ? state->Values : nullptr;
    }

    TStateTail Tail(const char* name, int reach) override {
        reach = std::max(reach, 1);
        const TState* state =
            Given(name, static_cast<int>(std::min<int64_t>(bars_, int64_t{scratch_.TailBars} + reach - 1)));
        if (!state)
            return {};
        // A calculation going on from a bar reads the reach of bars before it.
        if (state->Kept < bars_)
            scratch_.StatesFrom = std::max(scratch_.StatesFrom, bars_ - state->Kept + reach - 1);
        return {state->Values, bars_ - state->Kept};
    }

    const double* Flags(const TColumnComparison& comparison) override {
        if (!callLeases_)
            return nullptr;
        Col flags;
        double* out = Fresh(flags, *callLeases_);
        bool defined;
        CombineColumns(nkRelational, kComparisonOps[static_cast<int>(comparison.Is)], Col{comparison.Values},
                       Col{nullptr, comparison.Bound}, out, bars_, defined);
        return out;
    }

    const double* Filled(double value) override {
        if (!callLeases_)
            return nullptr;
        Col filled;
        std::fill_n(Fresh(filled, *callLeases_), bars_, value);
        return filled.x;
    }

    double* Scratch() override {
        if (!callLeases_)
            return nullptr;
        Col column;
        return Fresh(column, *callLeases_);
    }

    const std::vector<const double*>* Shared(const TColumnKey& key) override {
        for (const auto& [k, columns] : scratch_.Shared)
            if (k == key)
                return &columns;
        return nullptr;
    }

    void Share(const TColumnKey& key, const std::vector<const double*>& columns) override {
        const auto passing = [this](const double* c) { return !c || scratch_.Passing(c); };
        // The running call's own scratch columns are kept for the calculation.
        const auto own = [this](const double* c) {
            return c && callLeases_ &&
                   std::any_of(callLeases_->begin(), callLeases_->end(),
                               [c](const auto& lease) { return lease->data() == c; });
        };
        if (std::any_of(key.Columns.begin(), key.Columns.end(), passing) || Shared(key) ||
            std::any_of(columns.begin(), columns.end(),
                        [&](const double* c) { return passing(c) && !own(c); }))
            return;
        for (const double* c : columns)
            if (own(c))
                scratch_.Keep(c);
        scratch_.Shared.emplace_back(key, columns);
    }

    // Cuts back everything written, and what it shared with it.
    void Undo() {
        for (IdataStream* s : written_)
            s->DropAfter(-1);
        scratch_.Shared.resize(sharedBefore_);
        scratch_.Operators.resize(operatorsBefore_);
    }

private:
    // What a node of two operands computes from.
    static TColumnKey OperatorKey(const TExprNode& node, const Col& left, const Col& right) {
        static const char* const name = "operator";
        const auto value = [](const Col& c) { return c.x ? 0.0 : c.value; };
        return TColumnKey{name,
                          {left.x, right.x},
                          {static_cast<double>(node.Kind), static_cast<double>(node.Child(1).Operator),
                           value(left), value(right)}};
    }

    const TColumnScratch::TOperatorColumn* SameOperator(const TColumnKey& key) const {
        for (const auto& c : scratch_.Operators)
            if (c.Key == key)
                return &c;
        return nullptr;
    }

    // Whether the key's columns last the whole calculation.
    bool Lasting(const TColumnKey& key) const {
        return std::none_of(key.Columns.begin(), key.Columns.end(),
                            [this](const double* c) { return c && scratch_.Passing(c); });
    }

    // An argument (not a call, which may read its own results) of a built-in that reads it at
    // the current bar only: its history is read at the bars to come, never at these.
    static bool Unread(const TExprNode& node) {
        const TExprNode* call = node.Parent;
        if (!call || call->Kind != nkCall || node.Kind == nkCall || !OwnHistory(node))
            return false;
        const TexprFunc* f = static_cast<const TFExprNode*>(call)->Function;
        return f && f->CurrentArgs;
    }

    // Whether the node keeps a history of its own (not one it shares with a statement).
    static bool OwnHistory(const TExprNode& node) { return node.HistoryStream && !node.ExternalHistory; }

    // Whether the node's values go into its own history.
    static bool Filled(const TExprNode& node) { return OwnHistory(node) && !Unread(node); }

    // Where a node's values go: its own history when that can be filled in place, else a fresh
    // column.
    double* Target(TExprNode& node, Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        if (Filled(node) && col.x != nullptr && col.x == InPlace(*node.HistoryStream))
            return const_cast<double*>(col.x);
        if (Filled(node))
            if (double* block = node.HistoryStream->Overwrite(bars_)) {
                written_.push_back(node.HistoryStream);
                col.x = block;
                return block;
            }
        return Fresh(col, leases);
    }

    // The stream's block when it holds exactly this calculation's bars.
    const double* InPlace(IdataStream& stream) const {
        return stream.LastIndex() == to_ && stream.SeekTo(to_) == to_ ? stream.Back(bars_) : nullptr;
    }

    double* Fresh(Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        leases.push_back(std::make_unique<Lease>(scratch_, bars_));
        col.x = leases.back()->data();
        return leases.back()->data();
    }

    bool Store(IdataStream& stream, const Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        const double* values = col.x;
        if (values && values == InPlace(stream) &&
            std::find(written_.begin(), written_.end(), &stream) != written_.end())
            return true;
        if (!values) {
            if (std::isinf(col.value))
                return false;
            if (double* block = stream.Overwrite(bars_)) {
                written_.push_back(&stream);
                std::fill_n(block, bars_, col.value);
                return true;
            }
            Col filled;
            double* out = Fresh(filled, leases);
            std::fill(out, out + bars_, col.value);
            values = out;
        }
        return Write(stream, values);
    }

    // An unread history is made as long as the bars, none of them kept.
    bool Leave(IdataStream& stream, const Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        if (!col.x && std::isinf(col.value))
            return false;
        if (!stream.OverwriteTail(bars_, 0))
            return Store(stream, col, leases);
        written_.push_back(&stream);
        return true;
    }

    bool Write(IdataStream& stream, const double* values) {
        written_.push_back(&stream);
        if (double* block = stream.Overwrite(bars_)) {
            std::copy_n(values, bars_, block);
            return !AnyInfinite(block, bars_);
        }
        stream.DropAfter(-1);
        return stream.AppendColumn(values, bars_);
    }

    bool Call(TFExprNode& call, Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        const TexprFunc* f = call.Function;
        if (call.IsUserFunction || !f || !f->Columns)
            return false;
        TColumnCall c;
        c.To = to_;
        c.Source = this;
        c.Args.resize(static_cast<size_t>(call.ChildCount()));
        std::vector<std::unique_ptr<Lease>> argLeases;
        for (int k = 0; k < call.ChildCount(); ++k) {
            TExprNode& child = call.Child(k);
            TColumnCall::TArg& arg = c.Args[static_cast<size_t>(k)];
            Col v;
            if (!Argument(child, v, arg.Comparison, argLeases))
                return false;
            if (arg.Comparison.Values) {
                // The per-bar path skips a built-in that refuses an undefined argument.
                if (!f->AcceptsUndefined && AnyUndefined(arg.Comparison.Values, bars_))
                    return false;
                continue;
            }
            if (child.Kind == nkString)
                continue;
            if (IsConstant(v)) {
                // The per-bar path skips a built-in that refuses an undefined argument.
                if (std::isnan(v.value) && !f->AcceptsUndefined && child.Kind != nkDataArray)
                    return false;
                arg.Constant = true;
                arg.Value = v.value;
                continue;
            }
            if (!f->AcceptsUndefined && child.Kind != nkDataArray && !v.defined &&
                std::any_of(v.x, v.x + bars_, [](double x) { return std::isnan(x); }))
                return false;
            arg.Values = v.x;
        }
        call_ = &call;
        callLeases_ = &argLeases;
        states_.clear();
        Col result;
        double* out = Target(call, result, leases);
        c.Out = out;
        const bool done = f->Columns(c);
        call_ = nullptr;
        callLeases_ = nullptr;
        // Every state series the per-bar path keeps must be there for the bars after these.
        if (!done || !AllStatesFilled(call))
            return false;
        for (TState& state : states_)
            if (state.Copy ? !Write(*state.Stream, state.Values)
                           : !c.Finite && AnyInfinite(state.Values, state.Kept))
                return false;
        states_.clear();
        if (c.SameAs >= 0) {
            // The argument's column lives on with the node's.
            const TColumnCall::TArg& same = c.Args[static_cast<size_t>(c.SameAs)];
            col.x = same.Values;
            col.value = same.Value;
            col.defined = false;
            for (auto& lease : argLeases)
                leases.push_back(std::move(lease));
            return true;
        }
        col = result;
        return c.Finite || !AnyInfinite(out, bars_);
    }

    // A call's argument: a comparison of a column with a defined constant that keeps no history
    // of its own is left in `comparison` for the call to test as it reads the column; any other
    // comparison is made from its operands here, as the operator node would (the flags are the
    // same for either order of the operands).
    bool Argument(TExprNode& node, Col& col, TColumnComparison& comparison,
                  std::vector<std::unique_ptr<Lease>>& leases) {
        using enum TColumnComparison::Kind;
        const auto& ops = kComparisonOps;
        const auto* op = node.Kind == nkRelational && node.ChildCount() == 2 && !OwnHistory(node)
                             ? std::find(std::begin(ops), std::end(ops), node.Child(1).Operator)
                             : std::end(ops);
        if (op == std::end(ops))
            return Node(node, col, leases);
        auto is = static_cast<TColumnComparison::Kind>(op - ops);
        Col left, right;
        if (!Node(node.Child(0), left, leases) || !Node(node.Child(1), right, leases))
            return false;
        if (IsConstant(left) && !IsConstant(right)) {
            std::swap(left, right);
            static constexpr TColumnComparison::Kind mirror[] = {Below, AtMost, Above, AtLeast};
            is = mirror[static_cast<int>(is)];
        }
        if (!IsConstant(left) && IsConstant(right) && !std::isnan(right.value)) {
            comparison = {left.x, right.value, is};
            return true;
        }
        const bool folds = IsConstant(left) && IsConstant(right);
        double* out = folds ? &col.value : Fresh(col, leases);
        return CombineColumns(nkRelational, ops[static_cast<int>(is)], left, right, out, folds ? 1 : bars_,
                              col.defined);
    }

    bool AllStatesFilled(const TFExprNode& call) const {
        for (int k = 0; call.StateTable && k < call.StateTable->Count(); ++k) {
            const auto* d = dynamic_cast<const TexprDataProvider*>(call.StateTable->Item(k));
            if (d && d->Stream && std::none_of(states_.begin(), states_.end(), [d](const TState& s) {
                    return s.Stream == d->Stream;
                }))
                return false;
        }
        return true;
    }

    int to_, bars_;
    const std::vector<IdataStream*>& complete_;
    TColumnScratch& scratch_;
    TFExprNode* call_ = nullptr;
    std::vector<std::unique_ptr<Lease>>* callLeases_ = nullptr; // the running call's
    // The running call's state series: filled in place, or in a copy written after the call.
    struct TState {
        IdataStream* Stream;
        std::unique_ptr<Lease> Copy;
        double* Values; // its last Kept bars
        int Kept;
    };
    std::vector<TState> states_;

    // The running call's state series of that name, its last `kept` bars filled in place (or all
    // of them in a copy written after the call).
    const TState* Given(const char* name, int kept) {
        TexprDataProvider* d = call_ && call_->StateTable ? call_->StateTable->FindDataArray(name) : nullptr;
        if (!d || !d->Stream)
            return nullptr;
        for (const TState& state : states_)
            if (state.Stream == d->Stream)
                return &state;
        TState state{d->Stream, nullptr, nullptr, kept};
        state.Values = kept < bars_ ? d->Stream->OverwriteTail(bars_, kept) : d->Stream->Overwrite(bars_);
        if (state.Values) {
            written_.push_back(d->Stream);
        } else {
            state.Copy = std::make_unique<Lease>(scratch_, bars_);
            state.Values = state.Copy->data();
            state.Kept = bars_;
        }
        states_.push_back(std::move(state));
        return &states_.back();
    }

    std::vector<IdataStream*> written_;
    size_t sharedBefore_;
    size_t operatorsBefore_;
};

} // namespace

bool EvaluateColumns(TExprNode& root, int to, const std::vector<IdataStream*>& complete,
                     TColumnScratch& scratch, TScriptValue& last) {
    if (to < 0 || !root.HistoryStream || root.ExternalHistory)
        return false;
    Walk walk(to, complete, scratch);
    std::vector<std::unique_ptr<Lease>> leases;
    Col col;
    if (!walk.Node(root, col, leases)) {
        walk.Undo();
        return false;
    }
    const double v = col.x ? col.x[to] : col.value;
    last = std::isnan(v) ? UndefinedValue() : DefinedValue(v);
    return true;
}

} // namespace korvane

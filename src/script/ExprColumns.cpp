#include "script/ExprColumns.h"

#include "script/ColumnCall.h"
#include "script/ExprTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

void TColumnScratch::Forget() {
    Shared.clear();
    for (auto& read : read_)
        Give(*read.second);
    read_.clear();
}

namespace {

// Bars of a state series kept as a tail: a new bar reads the last, a roll-back of the last few
// bars the ones before it; a deeper one calculates all bars again (TColumnScratch::StatesFrom).
constexpr int kStateTail = 256;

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

// out[i] = f(a(i), b(i)) over n bars; false when a result is infinite (a math error, which the
// per-bar path reports). defined: whether every result is.
template <class F> bool Apply(const Col& a, const Col& b, double* out, int n, bool& defined, F f) {
    bool infinite = false, undefined = false;
    const auto put = [&](double& to, double r) {
        to = r;
        infinite |= std::fabs(r) == HUGE_VAL;
        undefined |= r != r;
    };
    if (a.x && b.x) {
        for (int i = 0; i < n; ++i)
            put(out[i], f(a.x[i], b.x[i]));
    } else if (a.x) {
        const double v = b.value;
        for (int i = 0; i < n; ++i)
            put(out[i], f(a.x[i], v));
    } else {
        const double v = a.value;
        for (int i = 0; i < n; ++i)
            put(out[i], f(v, b.x[i]));
    }
    defined = !undefined;
    return !infinite;
}

// Without an early exit, four lanes at a time: the columns are long and almost never hold one.
bool AnyInfinite(const double* x, int n) {
    double m0 = 0, m1 = 0, m2 = 0, m3 = 0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const double a0 = std::fabs(x[i]), a1 = std::fabs(x[i + 1]), a2 = std::fabs(x[i + 2]),
                     a3 = std::fabs(x[i + 3]);
        // NaN (undefined) compares false and is passed over.
        m0 = a0 > m0 ? a0 : m0;
        m1 = a1 > m1 ? a1 : m1;
        m2 = a2 > m2 ? a2 : m2;
        m3 = a3 > m3 ? a3 : m3;
    }
    for (; i < n; ++i)
        m0 = std::fabs(x[i]) > m0 ? std::fabs(x[i]) : m0;
    return std::max(std::max(m0, m1), std::max(m2, m3)) == HUGE_VAL;
}

double Flag(bool on) {
    return on ? 1.0 : 0.0;
}

// One operator of the language on column values, as the per-bar operators give it.
bool Combine(uint8_t kind, uint8_t op, const Col& a, const Col& b, double* out, int n, bool& defined) {
    switch (kind) {
    case nkAdditive:
        if (op == opSub)
            return Apply(a, b, out, n, defined, [](double x, double y) { return x - y; });
        return Apply(a, b, out, n, defined, [](double x, double y) { return x + y; });
    case nkMultiplicative:
        if (op == opDiv)
            return Apply(a, b, out, n, defined, [](double x, double y) {
                return std::isnan(x) || !(std::fabs(y) > ArgEpsilon) ? kNoValue : x / y;
            });
        return Apply(a, b, out, n, defined, [](double x, double y) { return x * y; });
    case nkAnd:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(x != 0.0 && y != 0.0);
        });
    case nkOr:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(x != 0.0 || y != 0.0);
        });
    default:
        break;
    }
    switch (op) {
    case opEq:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            if (std::isnan(x) || std::isnan(y))
                return Flag(std::isnan(x) && std::isnan(y));
            return Flag(std::fabs(x - y) <= 1e-16);
        });
    case opNe:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            if (std::isnan(x) || std::isnan(y))
                return Flag(!(std::isnan(x) && std::isnan(y)));
            return Flag(x != y);
        });
    case opGt:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(x > y);
        });
    case opGe:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(x >= y);
        });
    case opLt:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(!(x >= y));
        });
    case opLe:
        return Apply(a, b, out, n, defined, [](double x, double y) {
            return std::isnan(x) || std::isnan(y) ? kNoValue : Flag(!(x > y));
        });
    default:
        return Apply(a, b, out, n, defined, [](double, double) { return 0.0; });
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
          sharedBefore_(scratch.Shared.size()) {}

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
                return std::isnan(v) ? v : (op == opNeg ? -v : Flag(v == 0.0));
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
            std::vector<Col> operands(static_cast<size_t>(node.ChildCount()));
            for (int k = 0; k < node.ChildCount(); ++k)
                if (!Node(node.Child(k), operands[static_cast<size_t>(k)], leases))
                    return false;
            col = operands[0];
            int k = 1;
            // Leading constants fold into one value.
            for (; k < node.ChildCount() && IsConstant(col) && IsConstant(operands[static_cast<size_t>(k)]);
                 ++k) {
                double r;
                bool defined;
                if (!Combine(node.Kind, node.Child(k).Operator, col,
                             Col{&operands[static_cast<size_t>(k)].value}, &r, 1, defined))
                    return false;
                col.value = r;
            }
            if (k < node.ChildCount() && !Chain(node, k, operands, col, leases))
                return false;
            break;
        }
        case nkCall:
            if (!Call(static_cast<TFExprNode&>(node), col, leases))
                return false;
            break;
        default:
            return false;
        }
        if (node.HistoryStream && !node.ExternalHistory)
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
            Given(name, static_cast<int>(std::min<int64_t>(bars_, int64_t{kStateTail} + reach - 1)));
        if (!state)
            return {};
        // A calculation going on from a bar reads the reach of bars before it.
        if (state->Kept < bars_)
            scratch_.StatesFrom = std::max(scratch_.StatesFrom, bars_ - state->Kept + reach - 1);
        return {state->Values, bars_ - state->Kept};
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
        if (std::none_of(key.Columns.begin(), key.Columns.end(), passing) &&
            std::none_of(columns.begin(), columns.end(), passing) && !Shared(key))
            scratch_.Shared.emplace_back(key, columns);
    }

    // Cuts back everything written, and what it shared with it.
    void Undo() {
        for (IdataStream* s : written_)
            s->DropAfter(-1);
        scratch_.Shared.resize(sharedBefore_);
    }

private:
    // The operators of node from operand first on, applied to col (a column or, when the next
    // operand is a column, a value) a block of bars at a time, so that the running result stays
    // in the first-level cache from one operator to the next.
    bool Chain(TExprNode& node, int first, const std::vector<Col>& operands, Col& col,
               std::vector<std::unique_ptr<Lease>>& leases) {
        constexpr int kBlock = 512;
        const auto slice = [](const Col& c, int from) {
            return c.x ? Col{c.x + from, kNoValue, c.defined} : c;
        };
        const Col start = col;
        double* out = Target(node, col, leases);
        bool defined = true;
        for (int from = 0; from < bars_; from += kBlock) {
            const int n = std::min(kBlock, bars_ - from);
            Col left = slice(start, from);
            bool blockDefined = true;
            for (int k = first; k < node.ChildCount(); ++k) {
                // Element by element: the output may be the left operand.
                if (!Combine(node.Kind, node.Child(k).Operator, left,
                             slice(operands[static_cast<size_t>(k)], from), out + from, n, blockDefined))
                    return false;
                left = Col{out + from};
            }
            defined = defined && blockDefined;
        }
        col.defined = defined;
        return true;
    }

    // Where a node's values go: its own history when that can be filled in place, else a fresh
    // column.
    double* Target(TExprNode& node, Col& col, std::vector<std::unique_ptr<Lease>>& leases) {
        if (node.HistoryStream && !node.ExternalHistory && col.x != nullptr &&
            col.x == InPlace(*node.HistoryStream))
            return const_cast<double*>(col.x);
        if (node.HistoryStream && !node.ExternalHistory)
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
            if (!Node(child, v, argLeases))
                return false;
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

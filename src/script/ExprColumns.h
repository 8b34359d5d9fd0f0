#pragma once
#include "script/ColumnCall.h"
#include "script/ScriptValue.h"

#include <memory>
#include <utility>
#include <vector>

namespace korvane {

class IdataStream;
class TExprNode;

// Columns kept from one full calculation to the next, so that a calculation takes no fresh
// memory for them.
class TColumnScratch {
public:
    std::vector<double>& Take();
    void Give(std::vector<double>& column);
    // Bars 0 .. to of a stream, read once until Forget (the data arrays and the statements
    // already computed do not change within one calculation).
    const double* Read(IdataStream& stream, int to);
    // Whether a column can change before Forget: one taken and not read from a stream or kept.
    bool Passing(const double* column) const;
    // Keeps a taken column until Forget: giving it back before then does nothing.
    void Keep(const double* column);
    // Columns one call shares with the later calls of the calculation, until Forget.
    using TShared = std::pair<TColumnKey, std::vector<const double*>>;
    std::vector<TShared> Shared;
    // Operator columns kept in histories, by operator and operands, which an equal operator later
    // in the calculation copies instead of computing again; until Forget.
    struct TOperatorColumn {
        TColumnKey Key;
        const double* Values;
        bool Defined; // holds no undefined value
    };
    std::vector<TOperatorColumn> Operators;
    // A calculation may go on bar by bar only from a bar after this one: before it, the state
    // series the full calculations kept as tails hold too few bars (0: none kept).
    int StatesFrom = 0;
    // Bars a state series kept as a tail holds beyond its reach: a new bar reads the last, a
    // roll-back the ones before it. Grown when a roll-back went deeper, so that the next one
    // goes on bar by bar instead of calculating every bar again.
    int TailBars = 256;
    void Forget();

private:
    std::vector<std::pair<IdataStream*, std::vector<double>*>> read_;
    std::vector<std::unique_ptr<std::vector<double>>> free_;
    std::vector<std::unique_ptr<std::vector<double>>> taken_;
    std::vector<std::unique_ptr<std::vector<double>>> kept_;
};

// Bars 0 .. to of a stream as doubles, NaN where undefined.
void ReadColumn(IdataStream& s, int to, std::vector<double>& out);

// Computes a statement's tree over bars 0 .. to a column at a time, filling its history and
// every history and state series inside it as the per-bar path does. complete: the statement
// histories that already hold bars 0 .. to. False, with everything it wrote cut back, when part
// of the tree has no column form or a bar needs the per-bar path (a math error, an undefined
// argument of a built-in that refuses one).
bool EvaluateColumns(TExprNode& root, int to, const std::vector<IdataStream*>& complete,
                     TColumnScratch& scratch, TScriptValue& last);

} // namespace korvane

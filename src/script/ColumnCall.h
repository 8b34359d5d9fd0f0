#pragma once
#include <cmath>
#include <vector>

namespace korvane {

// What a built-in's columns were computed from: its name, its argument columns (by address)
// and its constant arguments.
struct TColumnKey {
    const char* Name = nullptr;
    std::vector<const double*> Columns;
    std::vector<double> Values;

    bool operator==(const TColumnKey&) const = default;
};

// A state series of which a new bar reads only the last few bars before it (its reach, often
// one): the column computation keeps its value at hand and stores the last bars only
// (From .. To), enough for a new bar and a roll-back of a few bars.
struct TStateTail {
    double* Values = nullptr; // bars From .. To
    int From = 0;

    explicit operator bool() const { return Values != nullptr; }
    void Put(int bar, double value) const {
        if (bar >= From)
            Values[bar - From] = value;
    }
};

// An argument comparing a column with a defined constant, which a built-in can test as it reads
// the column instead of reading a column of flags written before it.
struct TColumnComparison {
    enum class Kind { Above, AtLeast, Below, AtMost }; // the column against the bound
    const double* Values = nullptr;                       // null: the argument is not one
    double Bound = 0;
    Kind Is = Kind::Above;
};

// Where a column call finds the script's data arrays, its own state series and columns of
// constant arguments.
class IColumnSource {
public:
    // Columns another call of this calculation shared under the key; null when none.
    virtual const std::vector<const double*>* Shared(const TColumnKey& key) = 0;
    // Offers columns (histories, state series or scratch columns filled by this call) to the
    // calls after it, its scratch columns then kept for the calculation; ignored unless every
    // other column and every key column lasts the whole calculation.
    virtual void Share(const TColumnKey& key, const std::vector<const double*>& columns) = 0;
    // The data array of that name over bars 0 .. To, NaN where undefined; null when none.
    virtual const double* Array(const char* name) = 0;
    // The column of the call's state series of that name (bars 0 .. To) for the built-in to
    // fill; null when the call declares none.
    virtual double* State(const char* name) = 0;
    // The same for a state series kept as a tail, of which a new bar reads `reach` bars back;
    // empty when the call declares none.
    virtual TStateTail Tail(const char* name, int reach) = 0;
    // The flags of a comparison argument as a column (1, 0, NaN where the column is), kept while
    // the call runs; null when none can be had.
    virtual const double* Flags(const TColumnComparison& comparison) = 0;
    // A column holding value on every bar, kept while the call runs.
    virtual const double* Filled(double value) = 0;
    // A column of bars 0 .. To with its values unset, the call's own while it runs.
    virtual double* Scratch() = 0;

protected:
    ~IColumnSource() = default;
};

// One call of a built-in computed over bars 0 .. To at once for a full calculation: its
// arguments as columns, NaN where undefined. The built-in fills Out (NaN where undefined) and
// every state series it declares with the values the per-bar computation stores, so that new
// bars go on from them bit for bit. It never sees a bar on which the per-bar path would skip it.
struct TColumnCall {
    struct TArg {
        mutable const double* Values = nullptr; // bars 0 .. To; null for a constant or a text
        TColumnComparison Comparison; // a comparison whose flags are made when first read
        bool Constant = false;          // one value on every bar
        double Value = NAN;             // that value, NaN when undefined
    };

    int To = -1;
    double* Out = nullptr;
    // Set by a built-in whose result is its argument of that index, which is then not copied.
    mutable int SameAs = -1;
    // Set by a built-in whose results and states are only copies of argument values, counts or
    // flags, which cannot overflow: they are then not searched for an infinity.
    mutable bool Finite = false;
    std::vector<TArg> Args;
    IColumnSource* Source = nullptr;

    const double* Arg(int k) const {
        const TArg& a = Args[static_cast<size_t>(k)];
        if (!a.Values && a.Comparison.Values)
            a.Values = Source->Flags(a.Comparison);
        return a.Values || !a.Constant ? a.Values : Source->Filled(a.Value);
    }
    // The argument's value when it is a defined constant.
    bool Constant(int k, double& value) const {
        const TArg& a = Args[static_cast<size_t>(k)];
        if (!a.Constant || std::isnan(a.Value))
            return false;
        value = a.Value;
        return true;
    }
    // The argument as a comparison, when it is one whose flags were not made yet.
    const TColumnComparison* Comparison(int k) const {
        const TArg& a = Args[static_cast<size_t>(k)];
        return a.Comparison.Values && !a.Values ? &a.Comparison : nullptr;
    }
    const double* Array(const char* name) const { return Source->Array(name); }
    double* State(const char* name) const { return Source->State(name); }
    TStateTail Tail(const char* name, int reach = 1) const { return Source->Tail(name, reach); }
    // A column for the built-in's own use (bars 0 .. To, unset); null when none can be had.
    double* Scratch() const { return Source->Scratch(); }
    const std::vector<const double*>* Shared(const TColumnKey& key) const { return Source->Shared(key); }
    void Share(const TColumnKey& key, const std::vector<const double*>& columns) const {
        Source->Share(key, columns);
    }
};

// The column form of NaN for an undefined value.
constexpr double kNoValue = NAN;

inline bool Defined(double v) {
    return !std::isnan(v);
}

// Whether x[0 .. n) holds an undefined value (NaN), read in vector instructions.
bool AnyUndefined(const double* x, int n);

} // namespace korvane

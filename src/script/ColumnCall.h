#pragma once
#include <cmath>
#include <vector>

namespace korvane {

// Where a column call finds the script's data arrays and its own state series.
class IColumnSource {
public:
    // The data array of that name over bars 0 .. To, NaN where undefined; null when none.
    virtual const double* Array(const char* name) = 0;
    // The column of the call's state series of that name (bars 0 .. To) for the built-in to
    // fill; null when the call declares none.
    virtual double* State(const char* name) = 0;

protected:
    ~IColumnSource() = default;
};

// One call of a built-in computed over bars 0 .. To at once for a full calculation: its
// arguments as columns, NaN where undefined. The built-in fills Out (NaN where undefined) and
// every state series it declares with the values the per-bar computation stores, so that new
// bars go on from them bit for bit. It never sees a bar on which the per-bar path would skip it.
struct TColumnCall {
    struct TArg {
        const double* Values = nullptr; // bars 0 .. To; null for a text
        bool Constant = false;          // the same defined value on every bar
    };

    int To = -1;
    double* Out = nullptr;
    std::vector<TArg> Args;
    IColumnSource* Source = nullptr;

    const double* Arg(int k) const { return Args[static_cast<size_t>(k)].Values; }
    // The argument's value when it is a defined constant.
    bool Constant(int k, double& value) const {
        const TArg& a = Args[static_cast<size_t>(k)];
        if (!a.Constant || !a.Values)
            return false;
        value = a.Values[0];
        return true;
    }
    const double* Array(const char* name) const { return Source->Array(name); }
    double* State(const char* name) const { return Source->State(name); }
};

// The column form of NaN for an undefined value.
constexpr double kNoValue = NAN;

inline bool Defined(double v) {
    return !std::isnan(v);
}

} // namespace korvane

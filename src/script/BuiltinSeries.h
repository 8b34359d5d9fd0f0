#pragma once
#include "script/NameTable.h"

#include <cmath>
#include <vector>

namespace korvane {

class TExprNode;

// A built-in evaluated over a whole range of bars at once, on a plain array of doubles, for a
// full calculation; new bars keep the per-bar computation. Every window is summed in the same
// order as per bar, so the results are equal bit for bit.
struct TSeriesCall {
    const double* Input = nullptr; // bars 0 .. To of the series argument, NaN where undefined
    int Leading = 0;               // length of the leading undefined run of Input
    double Args[2] = {0, 0};       // the constant arguments after the series
    double Before = NAN;           // own result at From - 1; NaN when undefined
    int From = 0, To = -1;
    double* Out = nullptr; // bars From .. To; NaN where the per-bar computation decides (undefined)
};

// The whole-series evaluation of one overload (by name and kinds); null when it has none.
TSeriesEvaluator SeriesEvaluatorOf(const char* name, const char* kinds);

// A statement root that reads nothing but one data array and constants through a built-in with
// a whole-series evaluation: it depends on no other statement.
bool IsWholeSeriesRoot(const TExprNode& root);
// Cuts the root's history back to from - 1 and computes its bars from..to into out (NaN where
// the per-bar path decides); false, with out empty, when the evaluation leaves these arguments
// to the per-bar path. input is scratch.
bool PrepareWholeSeries(TExprNode& root, int from, int to, std::vector<double>& input,
                        std::vector<double>& out);
// Appends one prepared bar to the root's history (a NaN bar through the per-bar path, which
// gives it its exact value or math error) and answers its value.
TScriptValue AppendPrepared(TExprNode& root, int bar, double value);
// The same for bars from..to at once; answers the value of bar to.
TScriptValue AppendWholeSeries(TExprNode& root, int from, int to, const std::vector<double>& out);

} // namespace korvane

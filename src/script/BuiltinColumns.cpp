#include "script/BuiltinSupport.h"

#include <functional>

namespace korvane {

namespace {

template <class Better> void Extremes(const double* x, int last, int n, double* out) {
    SlidingExtreme<Better> best(x, n, last + 1);
    int lastUndefined = -1;
    for (int i = 0; i <= last; ++i) {
        if (std::isnan(x[i])) {
            lastUndefined = i;
            best.Clear();
            out[i] = kNoValue;
            continue;
        }
        const int at = best.Push(i);
        out[i] = i - n + 1 < 0 || lastUndefined > i - n ? kNoValue : x[at];
    }
}

} // namespace

void ColumnExtremes(const double* x, int last, int n, bool greatest, double* out) {
    n = std::max(n, 1);
    if (greatest)
        Extremes<std::greater<double>>(x, last, n, out);
    else
        Extremes<std::less<double>>(x, last, n, out);
}

} // namespace korvane

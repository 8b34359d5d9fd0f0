#include "script/BuiltinSupport.h"

#include <functional>

namespace korvane {

namespace {

// The extreme of each window of n bars in blocks of n (van Herk / Gil-Werman): a window ending
// at i is the extreme of the bars from its start to the end of the block before (running back)
// and of the bars from the start of i's block to i (running on), three comparisons a bar
// without a data-dependent branch. Ties go to the more recent bar, as the walk back gives them;
// a window holding an undefined bar gives NaN.
template <class Better> void Extremes(const double* x, int last, int n, double* out) {
    const auto newer = [](double older, double recent) { return Better()(older, recent) ? older : recent; };
    const size_t block = static_cast<size_t>(std::min(n, last + 1));
    std::vector<double> back(block), backBefore(block); // the running-back extremes of a block
    int lastUndefined = -1;
    for (int from = 0; from <= last; from += n) {
        const int to = static_cast<int>(std::min<int64_t>(int64_t{from} + n - 1, last));
        std::swap(back, backBefore);
        double m = x[to];
        back[static_cast<size_t>(to - from)] = m;
        for (int j = to - 1; j >= from; --j)
            back[static_cast<size_t>(j - from)] = m = newer(x[j], m);
        double on = x[from];
        for (int i = from; i <= to; ++i) {
            on = i == from ? x[i] : newer(on, x[i]);
            lastUndefined = std::isnan(x[i]) ? i : lastUndefined;
            const int start = i - n + 1;
            // The window lies in i's block, or (in the first block) reaches before the first bar.
            const double v = start >= from || start < 0
                                 ? on
                                 : newer(backBefore[static_cast<size_t>(start - (from - n))], on);
            out[i] = start < 0 || lastUndefined >= start ? kNoValue : v;
        }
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

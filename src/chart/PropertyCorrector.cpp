#include "chart/PropertyCorrector.h"

#include "chart/CandleView.h"
#include "script/DataContainers.h"

#include <cmath>

namespace korvane {

namespace {

// Maps x from the "from" coordinate of the items to their "to" coordinate: the last pair of
// neighbours around x interpolates, the outermost pairs extrapolate. From is ascending.
template <class From, class To>
double Convert(const TBaseGraphicsView* view, double x, From from, To to) {
    const int n = view ? view->CandleCount() : 0;
    if (n == 0)
        return 0;
    auto item = [view](int i) { return view->GetCandle(i); };
    if (n == 1)
        return item(0) ? to(*item(0)) : 0;
    int i = 0;
    if (x <= from(*item(0))) {
        i = 0;
    } else if (x >= from(*item(n - 1))) {
        i = n - 2;
    } else {
        // The last i with from(i) <= x: of two pairs that both hold x, the later one wins.
        int lo = 0, hi = n - 1;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (from(*item(mid)) <= x ? lo : hi) = mid;
        }
        i = lo;
    }
    const TData &a = *item(i), &b = *item(i + 1);
    const double span = from(b) - from(a);
    if (span == 0)
        return 0;
    const double result = to(a) + (to(b) - to(a)) / span * (x - from(a));
    return std::isfinite(result) ? result : 0;
}

double TimeOf(const TData& d) {
    return d.Time;
}

double AxisOf(const TData& d) {
    return d.AxisTime;
}

} // namespace

int32_t TPrimitivProtertyCorrector::GetInstrumentId() const {
    return view_ ? view_->InstrumentId : 0;
}

TDateTime TPrimitivProtertyCorrector::AxisToTime(double axisValue) const {
    return Convert(view_, axisValue, AxisOf, TimeOf);
}

double TPrimitivProtertyCorrector::TimeToAxis(TDateTime time) const {
    return Convert(view_, time, TimeOf, AxisOf);
}

} // namespace korvane

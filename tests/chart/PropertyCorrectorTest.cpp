// Conversions between date-times and the gap-free axis over a view's bars.
#include "chart/PropertyCorrector.h"
#include "chart/CandleView.h"
#include "script/DataContainers.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using korvane::test::Minute;

// A view whose rows sit at those (time, axis position) pairs.
std::unique_ptr<TBaseGraphicsView> ViewOf(const std::vector<std::pair<double, double>>& bars) {
    auto view = std::make_unique<TBaseGraphicsView>();
    view->InstrumentId = 5;
    for (const auto& [time, axis] : bars) {
        TSignalData row(0);
        row.Time = time;
        row.AxisTime = axis;
        view->AppendSignalData(row, nullptr);
    }
    return view;
}

} // namespace

TEST(PropertyCorrector, InterpolatesInsideAndExtendsBeyondTheBars) {
    const double t0 = 46000 + 10 * 60 * Minute; // 10:00
    const double a0 = 14336.0;
    auto view = ViewOf({{t0 + 5 * Minute, a0}, {t0 + 10 * Minute, a0 + 5 * Minute}, {t0 + 15 * Minute, a0 + 10 * Minute}});
    TPrimitivProtertyCorrector c(view.get());
    EXPECT_EQ(c.GetInstrumentId(), 5);
    EXPECT_NEAR(c.AxisToTime(a0 + 5 * Minute), t0 + 10 * Minute, 1e-9);
    EXPECT_NEAR(c.AxisToTime(a0 - 5 * Minute), t0, 1e-9);
    EXPECT_NEAR(c.TimeToAxis(t0 + 20 * Minute), a0 + 15 * Minute, 1e-9);
    EXPECT_NEAR(c.AxisToTime(a0 + 7.5 * Minute), t0 + 12.5 * Minute, 1e-9);

    // A weekend between two daily bars that are neighbours on the axis.
    const double T = 46000;
    auto daily = ViewOf({{T - 1, 100}, {T, 101}, {T + 3, 102}, {T + 4, 103}});
    TPrimitivProtertyCorrector d(daily.get());
    EXPECT_NEAR(d.TimeToAxis(T + 1), 101 + 1.0 / 3, 1e-9);
    EXPECT_NEAR(d.AxisToTime(101.5), T + 1.5, 1e-9);
    EXPECT_NEAR(d.TimeToAxis(T + 3), 102, 1e-9);
}

TEST(PropertyCorrector, OneBarNoBarsAndDegenerateSpans) {
    auto one = ViewOf({{46000.5, 14336}});
    TPrimitivProtertyCorrector c1(one.get());
    for (double x : {0.0, 14336.0, 99999.0}) {
        EXPECT_EQ(c1.AxisToTime(x), 46000.5);
        EXPECT_EQ(c1.TimeToAxis(x), 14336);
    }
    auto none = ViewOf({});
    TPrimitivProtertyCorrector c0(none.get());
    EXPECT_EQ(c0.AxisToTime(14336), 0);
    EXPECT_EQ(c0.TimeToAxis(46000), 0);
    TPrimitivProtertyCorrector unbound(nullptr);
    EXPECT_EQ(unbound.AxisToTime(1), 0);
    EXPECT_EQ(unbound.GetInstrumentId(), 0);
    // Two bars on one time: the division fails and the answer is 0.
    auto same = ViewOf({{46000, 1}, {46000, 2}});
    EXPECT_EQ(TPrimitivProtertyCorrector(same.get()).TimeToAxis(46001), 0);
}

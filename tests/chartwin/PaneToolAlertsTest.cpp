// A tool drawn on a chart's pane gets its alert for that chart, the options' mode and the newest
// bar's time as its alert start.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/DateTime.h"
#include "market/MarketFixture.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Keeps a copy of each alert passed to Add and ignores updates, removals and the id query, so the
// test sees exactly what arming the tool sent.
class TRecordedAlerts : public IDrawToolAlertList {
public:
    void Add(const TToolAlert& a, bool) override { added.push_back(a); }
    void Update(const TToolAlert&) override {}
    void Remove(const std::string&) override {}
    std::optional<std::vector<std::string>> Ids() const override { return std::nullopt; }
    std::vector<TToolAlert> added;
};

} // namespace

TEST(PaneToolAlerts, ADrawnLineIsArmedForItsChartOnce) {
    test::LoadPairs(test::StandardPairs());
    TRecordedAlerts alerts;
    // Binding the recorder sends the pane's alert-list calls to it. It is unbound at the end
    // because `alerts` lives only as long as this test.
    BindSeam<IDrawToolAlertList>(&alerts);
    // The horizontal alert-line pen-width slot is global state, and the alert mode is taken from
    // it here. Its old value is kept so it can be restored at the end.
    const int saved = ChartObjectPenWidths[ChartIntSlot::AlertHorLine];
    ChartObjectPenWidths[ChartIntSlot::AlertHorLine] = 2; // breakout on close

    TGraphBase_Window window;
    window.InitChart(1, 60, TQuoteSide::Ask, 0);
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    // Five hourly bars give the view a newest element, and the alert start must equal that
    // element's axis time.
    for (int i = 0; i < 5; ++i) {
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10 + i, 0, 0, 0);
        view.AddCandle(true, 1.2, 1.2005, 1.201, 1.199, t, t, 1);
    }
    TGrFrame& pane = *window.Body()->GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    auto line = NewChartObject<TOrtLine>(context, 0.0, 1.2);
    // Arming must add exactly one alert. The alert is keyed by the tool's creation time and
    // carries the instrument, side and interval given to InitChart(1, 60, Ask).
    pane.ArmDrawnTool(*line);

    ASSERT_EQ(alerts.added.size(), 1u);
    const TToolAlert& alert = alerts.added[0];
    EXPECT_EQ(alert.InstrumentId, 1);
    EXPECT_EQ(alert.Side, TQuoteSide::Ask);
    EXPECT_EQ(alert.Interval, 60);
    EXPECT_EQ(alert.Mode, 2);
    EXPECT_EQ(line->GetAlertCreationTime(), alert.Id);
    EXPECT_DOUBLE_EQ(line->AlertStartTime, view.GetLastElement()->AxisTime);

    // The options' mode is taken once: a later option change and repaint leave the tool's mode.
    ChartObjectPenWidths[ChartIntSlot::AlertHorLine] = 0;
    // Reapplying the defaults after the slot is set to 0 must not overwrite the mode taken at
    // arming.
    line->ApplyDefaults();
    EXPECT_EQ(line->AlertMode, 2);

    // The line is released while the recorder is still bound and before the option is restored.
    line.reset();
    ChartObjectPenWidths[ChartIntSlot::AlertHorLine] = saved;
    BindSeam<IDrawToolAlertList>(nullptr);
}

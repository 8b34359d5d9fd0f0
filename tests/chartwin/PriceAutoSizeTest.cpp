// A pane's price axis switching between fitting the data and a kept scale, and the labels
// that tell of objects beyond the pane's edges.
#include "chartwin/PriceAutoSize.h"
#include "chart/GrScrollBar.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// An object with fixed extremes.
struct TSpan : TBg {
    // Reports fixed price extremes and an earliest time. `labelled` selects the labelled-line
    // kind, which ComputeOffRangeLabels counts apart from other objects.
    TSpan(const TChartObjectContext& c, double low, double high, double start, bool labelled)
        : TBg(c), low_(low), high_(high), start_(start), labelled_(labelled) {}
    TChartObjectKind Kind() const override {
        return labelled_ ? TChartObjectKind::LabeledOrtLine : TChartObjectKind::Other;
    }
    std::optional<double> GetMinPrice() const override { return low_; }
    std::optional<double> GetMaxPrice() const override { return high_; }
    std::optional<double> GetMinTime() const override { return start_; }
    double low_, high_, start_;
    bool labelled_;
};

class PricePane : public ::testing::Test {
protected:
    PricePane() {
        // Both sets get a 200-pixel axis over 1.1 to 1.3 with data present, so switching to
        // fitting has something to fit.
        for (TGraphicsSet* set : sets) {
            set->PriceAxis().HasData = true;
            set->PriceAxis().SetLength(200);
            set->PriceAxis().SetRange(1.1, 1.3);
        }
        // Only the first set's axis is bound to the scroll bar, and the tests read the bar's
        // position after toggling.
        first.PriceAxis().BindScrollBar(&bar);
        bar.SetParams(16000, 0, AxisScrollMax);
        pane.Sets = sets;
        pane.PricePane = true;
        // Each callback appends a token to `log`, so a test can check which callbacks ran and in
        // what order.
        pane.Relayout = [this] { log += "layout "; };
        pane.Repaint = [this] { log += "paint "; };
        pane.ShowPriceScrollBar = [this](bool shown) { log += shown ? "bar+ " : "bar- "; };
        pane.OneToOne = [this](TAutoSizeStage stage) { log += "1:1(" + std::to_string(int(stage)) + ") "; };
        pane.ShowAutoZoomButton = [this](bool pressed) { log += pressed ? "pressed " : "released "; };
        pane.Toggled = [this] { log += "toggled"; };
    }
    // The apply-to-all setting is global; resetting it keeps one test's choice from reaching the
    // next.
    ~PricePane() override { SetApplyAutoZoomToAllCharts(false); }

    TLayerSet layers;
    TGridDescriptor time;
    TGraphicsSet first{&time, nullptr, &layers.Items(0)};
    TGraphicsSet second{&time, nullptr, &layers.Items(0)};
    TGraphicsSet* sets[2] = {&first, &second};
    TGrScrollBar bar{TScrollBarKind::Vertical};
    TAutoSizePane pane;
    std::string log;
};

} // namespace

TEST_F(PricePane, ToggleFitsTheDataThenKeepsTheScaleWithTheScrollBarAtTheTop) {
    EXPECT_TRUE(ToggleAutoSize(pane));
    // Turning fitting on runs layout, stage 0, hides the bar, runs layout and paint, presses the
    // button, runs stage 1 and then reports the toggle.
    EXPECT_EQ(log, "layout 1:1(0) bar- layout paint pressed 1:1(1) toggled");
    EXPECT_TRUE(first.PriceAxis().AutoFit());
    EXPECT_TRUE(first.Contents().AutoScale);
    EXPECT_NEAR(first.PriceAxis().TimeScale(), first.PriceAxis().Span() / 200, 1e-12);
    EXPECT_FALSE(second.PriceAxis().AutoFit()) << "only the first unless applied to all";

    log.clear();
    EXPECT_FALSE(ToggleAutoSize(pane));
    // Turning fitting off runs stages 2 and 3 and shows the bar, which is left at position 0, the
    // top.
    EXPECT_EQ(log, "layout 1:1(2) bar+ layout paint released 1:1(3) toggled");
    EXPECT_FALSE(first.PriceAxis().AutoFit());
    EXPECT_FALSE(first.Contents().AutoScale);
    EXPECT_EQ(bar.Position(), 0);

    // With apply-to-all set, the next toggle turns fitting on for the second set as well.
    SetApplyAutoZoomToAllCharts(true);
    ToggleAutoSize(pane);
    EXPECT_TRUE(second.PriceAxis().AutoFit());

    // A trading-system pane returns true and only lays out and reports the toggle.
    pane.TradingSystemPane = true;
    log.clear();
    EXPECT_TRUE(ToggleAutoSize(pane)) << "a trading-system pane keeps fitting";
    EXPECT_EQ(log, "layout toggled");
    EXPECT_TRUE(AxesReady(sets));
}

TEST_F(PricePane, OffRangeLabelsTellOfObjectsBeyondTheEdgesByKind) {
    TChartObjectContext context{nullptr, nullptr, &time, &first.PriceAxis(), &layers.Items(0), &layers};
    // The first object's high of 1.4567 is above the 1.35 top. The second is a labelled line whose
    // low of 1.05 is below the 1.15 bottom and whose start of 90 is before the left time of 95.
    first.UserObjects().Add(new TSpan(context, 1.2, 1.4567, 100, false)); // a line above the view
    second.UserObjects().Add(new TSpan(context, 1.05, 1.25, 90, true));   // an alert line below it
    TOffRangeView view;
    view.TopPrice = 1.35;
    view.BottomPrice = 1.15;
    view.LeftTime = 95;
    view.Decimals = 5;

    // With false, only unlabelled objects count, so only Above shows, with the price written to 5
    // decimals and a trailing space.
    const TOffRangeLabels others = ComputeOffRangeLabels(sets, false, view);
    EXPECT_TRUE(others.Above.Visible);
    EXPECT_EQ(others.Above.Text, "1.45670 ");
    EXPECT_FALSE(others.Below.Visible);
    EXPECT_FALSE(others.Before.Visible);

    // With true, only labelled lines count, so Below and Before show the second object's low and
    // start.
    const TOffRangeLabels lines = ComputeOffRangeLabels(sets, true, view);
    EXPECT_FALSE(lines.Above.Visible);
    EXPECT_TRUE(lines.Below.Visible);
    EXPECT_EQ(lines.Below.Value, 1.05);
    EXPECT_TRUE(lines.Before.Visible);
    EXPECT_EQ(lines.Before.Value, 90);

    view.RecordsLow = 1.01; // high/low records count on a price pane
    // The unlabelled object's low of 1.2 is inside the view, so Below now comes only from the
    // record low of 1.01.
    EXPECT_EQ(ComputeOffRangeLabels(sets, false, view).Below.Value, 1.01);

    // The click on the above label brings the line's price into the scale, bar at the top end.
    ASSERT_TRUE(ExtendPriceAxisTo(first, 1.4567, false));
    // After the click, the axis top reaches at least the line's price and the bar sits at its
    // maximum, the top end.
    EXPECT_GE(first.PriceAxis().RangeMax(), 1.4567 - 1e-12);
    EXPECT_EQ(bar.Position(), AxisScrollMax);
}

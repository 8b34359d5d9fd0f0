// A pane's price zooms on a real chart window: the zoom steps of an autosize axis and of one with
// its own scale, scrolling past the data, the drag on the price scale with its marker, the
// popups and hints of the price boxes, and the question before a pane is deleted.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPaneOverlays.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PanePriceScaleMenu.h"
#include "chartwin/PriceScaleMouse.h"
#include "chartwin/PriceZoom.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/MarketFixture.h"
#include "support/DayFractions.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

constexpr double PriceTolerance = 1e-12;

// A five-minute EUR/USD chart whose bars lie between 1.1990 and 1.2010, with its price axis
// fitting them.
class PriceScaleZoom : public ::testing::Test {
protected:
    PriceScaleZoom() {
        test::LoadPairs(test::StandardPairs());
        // Instrument 1 at interval 5 on the bid side. Processing events after show lets the window
        // lay out its panes, so Height() and the row-to-price mapping use the real chart area.
        window.InitChart(1, 5, TQuoteSide::Bid, 0);
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 60; ++i) {
            // Bars are five minutes apart to match the interval given to InitChart, so 60 bars
            // span five hours from 10:00.
            const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 0) + i * 5 * test::Minute;
            // Every bar opens and closes at 1.2000, with its high at 1.2010 and its low at 1.1990.
            // The data range is therefore exactly 0.0020, which the cases below rely on: 0.7 ×
            // 0.0020 / 2 = 0.0007.
            view.AddCandle(true, 1.2000, 1.2000, 1.2010, 1.1990, t, t, 1);
        }
        view.SetCurrentValue(1.2000); // the live rate: the last price's box shows
        window.WMChartUpdate(chartflag::NewRates);
        QApplication::processEvents();
        // Resetting the horizontal scale and then refreshing makes the autosize axis fit the bars.
        // Every test starts from this state.
        Body().DefaultHorizontalScale();
        Body().RefreshDefault();
    }
    TGrFrameSet& Body() { return *window.Body(); }
    TGrFrame& Pane() { return *Body().GetPricePane(); }
    TVGridDescr& Axis() { return Pane().FirstGraphicsSet()->PriceAxis(); }
    int Height() { return Pane().ChartArea()->height(); }
    // Row 0 is the top of the chart area and shows the highest price, as the check after zooming
    // out relies on.
    double PriceAt(int row) { return PanePriceAt(Pane(), row); }
    // The autosize axis shows its data with these extensions.
    void Extend(double top, double bottom) {
        Axis().SetTopExtension(top);
        Axis().SetBottomExtension(bottom);
        // The pane is refitted after both extensions are set, so the rows are laid out once with
        // the new pair.
        Pane().FitPriceAxis();
    }
    // The row whose price is nearest.
    int RowNear(double price) {
        // The scan covers rows 0 to Height() and keeps the first row at the least distance, so a
        // tie keeps the higher row.
        int best = 0;
        for (int y = 1; y <= Height(); ++y)
            if (std::fabs(PriceAt(y) - price) < std::fabs(PriceAt(best) - price))
                best = y;
        return best;
    }
    void ScaleMouse(QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* scale = Pane().PriceScale();
        // The event goes to the horizontal middle of the scale widget. Its global point is mapped
        // from the same local point so both positions agree.
        const QPointF at(scale->width() / 2, row);
        QMouseEvent e(type, at, scale->mapToGlobal(at), button, buttons, Qt::NoModifier);
        // sendEvent delivers synchronously, so the scale's handlers have run by the time
        // ScaleMouse returns.
        QApplication::sendEvent(scale, &e);
    }
    void Drag(int from, int to) {
        // Qt's buttons argument is the state after the event: held during the press and the move,
        // and empty after the release.
        ScaleMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        ScaleMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        ScaleMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The result is dereferenced without a check, so every test using it relies on the scale
    // having a TPriceScaleMouse child.
    TPriceScaleMouse& ScaleRole() { return *Pane().PriceScale()->findChild<TPriceScaleMouse*>(); }

    TGraphBase_Window window;
};

} // namespace

TEST(PriceZoomSteps, AutosizeStepsMoveBothExtensionsAndNarrowByAtMostSevenTenthsOfHalfTheData) {
    // AutosizeZoomStep takes the shown top and bottom, the data range and a direction. Zooming out
    // adds a quarter of the shown range divided by 1.2. Zooming in takes off that amount or 0.7 of
    // half the data range, whichever is smaller. With data 1.2040 to 1.2060 the cap is 0.0007;
    // with data 1.1000 to 1.3000 it is 0.07, so 0.0025 wins. The swapped top and bottom in the
    // last case give the same step.
    struct Case {
        double top, bottom, dataMin, dataMax;
        bool out;
        double expected;
    };
    // Rows showing 1.2120 to 1.2000: a quarter of the range, divided by 1.2, is 0.0025.
    for (const Case& c : {Case{1.2120, 1.2000, 1.2040, 1.2060, true, 0.0025},
                          Case{1.2120, 1.2000, 1.2040, 1.2060, false, -0.0007},
                          Case{1.2120, 1.2000, 1.1000, 1.3000, false, -0.0025},
                          Case{1.2000, 1.2120, 1.2040, 1.2060, true, 0.0025}})
        EXPECT_NEAR(AutosizeZoomStep(c.top, c.bottom, c.dataMin, c.dataMax, c.out), c.expected,
                    PriceTolerance)
            << c.top << " " << c.dataMin << " " << c.out;

    struct DragCase {
        // Dragging down widens by half the distance: 0.0040 gives 0.0020. Dragging up narrows by
        // half the distance, capped at 0.7 of half the data range. For 0.0040 over data of 0.0020
        // the cap of 0.0007 applies. For 0.0010 over data of 0.0100, half the distance (0.0005) is
        // under the cap of 0.0035.
        double distance, dataMin, dataMax;
        bool down;
        double expected;
    };
    // Dragged from 1.2100 down to 1.2060, or up by more than the data range.
    for (const DragCase& c :
         {DragCase{0.0040, 1.2040, 1.2060, true, 0.0020}, DragCase{0.0040, 1.2040, 1.2060, false, -0.0007},
          DragCase{0.0010, 1.2000, 1.2100, false, -0.0005}})
        EXPECT_NEAR(AutosizeDragStep(c.distance, c.dataMin, c.dataMax, c.down), c.expected, PriceTolerance)
            << c.distance << " " << c.down;

    // ManualDragScale takes the shown range, the drag distance, the pixel height and the
    // direction, and returns the new price per pixel. Down gives (0.0120 + 0.0040) / 400 and up
    // gives (0.0120 - 0.0040) / 400. The result is empty when the new range is zero or negative,
    // or when there are no pixels.
    EXPECT_NEAR(*ManualDragScale(0.0120, 0.0040, 400, true), 0.0160 / 400, PriceTolerance);
    EXPECT_NEAR(*ManualDragScale(0.0120, 0.0040, 400, false), 0.0080 / 400, PriceTolerance);
    EXPECT_FALSE(ManualDragScale(0.0120, 0.0120, 400, false)) << "dragged up by the whole range";
    EXPECT_FALSE(ManualDragScale(0.0120, 0.0200, 400, false));
    EXPECT_FALSE(ManualDragScale(0.0120, 0.0040, 0, true)) << "no chart area";
}

TEST_F(PriceScaleZoom, ZoomStepsOfAnAutosizeAxisChangeItsExtensionsAndCanBeUndone) {
    ASSERT_TRUE(Pane().IsAutoSize());
    Extend(0.0060, 0.0040);
    const double top = Axis().TopExtension(), bottom = Axis().BottomExtension();
    // Half the shown range halved again is a quarter of it. Divided by 1.2, this is the zoom-out
    // step AutosizeZoomStep gives.
    const double out = std::fabs(PriceAt(0) - PriceAt(Height())) / 2 / 1.2 / 2;
    Pane().ZoomOutPriceAxis();
    EXPECT_NEAR(Axis().TopExtension(), top + out, PriceTolerance);
    EXPECT_NEAR(Axis().BottomExtension(), bottom + out, PriceTolerance);
    // The factor 0.9 leaves room for rows being whole pixels.
    EXPECT_GT(PriceAt(0), 1.2010 + top + out * 0.9) << "the rows show the wider range";

    // A quarter of the shown range is more than half the data range (0.0010): 0.0007 instead.
    Pane().ZoomInPriceAxis();
    EXPECT_NEAR(Axis().TopExtension(), top + out - 0.0007, PriceTolerance);
    EXPECT_NEAR(Axis().BottomExtension(), bottom + out - 0.0007, PriceTolerance);
    EXPECT_TRUE(Pane().IsAutoSize());
    // Each zoom step pushes one state, so zooming out and then in leaves two.
    EXPECT_EQ(Pane().ZoomStates().Count(), 2);

    // Two undos pop both states in reverse order and restore the extensions from before the zoom
    // out.
    Pane().UndoZoom();
    Pane().UndoZoom();
    EXPECT_NEAR(Axis().TopExtension(), top, PriceTolerance);
    EXPECT_NEAR(Axis().BottomExtension(), bottom, PriceTolerance);

    // The chart's vertical zoom narrows the extensions too and keeps fitting the data.
    Body().ZoomInPrice();
    EXPECT_TRUE(Pane().IsAutoSize());
    EXPECT_LT(Axis().TopExtension(), top);
    // The undos emptied the stack, so the body's zoom leaves exactly one state.
    EXPECT_EQ(Pane().ZoomStates().Count(), 1);
}

TEST_F(PriceScaleZoom, ZoomStepsOfAnOwnScaleDoubleOrHalveThePricePerPixelWhileTheAxisStaysSane) {
    // Leaving autosize gives the pane its own scale. TimeScale on the price axis is the value
    // SetUnitsPerPixel sets, in price per pixel.
    Pane().ToggleAutoSize();
    ASSERT_FALSE(Pane().IsAutoSize());
    const double scale = Axis().TimeScale();
    Pane().ZoomOutPriceAxis();
    // Multiplying by 2 is exact in floating point, so DOUBLE_EQ holds.
    EXPECT_DOUBLE_EQ(Axis().TimeScale(), scale * 2);
    Pane().ZoomInPriceAxis();
    EXPECT_DOUBLE_EQ(Axis().TimeScale(), scale);
    EXPECT_EQ(Pane().ZoomStates().Count(), 2);

    // Halved, the range would take more than 10240 steps: the step is skipped.
    const double range = Axis().RangeMax() - Axis().RangeMin();
    // At range / 8000, halving would need 16000 steps for the range, more than 10240, so the zoom
    // in is refused and pushes no state. Zooming out then needs only 4000 steps and is taken.
    Axis().SetUnitsPerPixel(range / 8000);
    Pane().ZoomInPriceAxis();
    EXPECT_DOUBLE_EQ(Axis().TimeScale(), range / 8000);
    EXPECT_EQ(Pane().ZoomStates().Count(), 2);
    Pane().ZoomOutPriceAxis();
    EXPECT_DOUBLE_EQ(Axis().TimeScale(), range / 4000);
}

TEST_F(PriceScaleZoom, ScrollingOnAtEitherEndOfAnOwnScaleShowsAThirtiethMoreEachTime) {
    Pane().ToggleAutoSize();
    TGrScrollBar& bar = Pane().VertScrollBar();
    // Position 0 is the top end, where LineUp extends the top rather than moving prices.
    bar.MoveQuietly(0);
    // The step is read once. Both line steps are checked against it, so the second step uses the
    // same span as the first.
    const double step = Axis().Span() / 30;
    const double top = Axis().TopExtension(), bottom = Axis().BottomExtension();
    const double topPrice = PriceAt(0);
    bar.Scroll(TScrollCode::LineUp);
    bar.Scroll(TScrollCode::EndScroll); // ends the scroll, moves nothing
    EXPECT_NEAR(Axis().TopExtension(), top + step, PriceTolerance);
    bar.Scroll(TScrollCode::LineUp);
    EXPECT_NEAR(Axis().TopExtension(), top + 2 * step, PriceTolerance);
    // Rows are whole pixels, so the top row's price is allowed a tenth of a step.
    EXPECT_NEAR(PriceAt(0), topPrice + 2 * step, step / 10) << "empty prices above the data";
    EXPECT_DOUBLE_EQ(Axis().BottomExtension(), bottom);

    // At the bottom end, LineDown grows only the bottom extension; the top keeps its two steps.
    bar.MoveQuietly(AxisScrollMax);
    bar.Scroll(TScrollCode::LineDown);
    EXPECT_NEAR(Axis().BottomExtension(), bottom + step, PriceTolerance);
    EXPECT_NEAR(Axis().TopExtension(), top + 2 * step, PriceTolerance);

    // Between the ends the bar only moves the prices.
    bar.MoveQuietly(AxisScrollMax / 2);
    bar.Scroll(TScrollCode::LineUp);
    EXPECT_NEAR(Axis().TopExtension(), top + 2 * step, PriceTolerance);
    EXPECT_NEAR(Axis().BottomExtension(), bottom + step, PriceTolerance);
}

TEST_F(PriceScaleZoom, ADragNearTheTopOfAnOwnScaleScrollsItsBarThenShowsEmptyPricesAbove) {
    Pane().ToggleAutoSize();
    // Two zoom-in steps make the data taller than the view, so the bar has room to move both ways
    // from the middle.
    Pane().ZoomInPriceAxis(); // the data reach beyond the view
    Pane().ZoomInPriceAxis();
    TGrScrollBar& bar = Pane().VertScrollBar();
    bar.SetPosition(AxisScrollMax / 2);
    // Only the time and price axes are given: the polyline needs just these to map its vertex at x
    // 100, price 1.1995.
    TChartObjectContext context{nullptr, nullptr, &Body().TimeAxis(), &Axis(), nullptr, nullptr};
    auto owned = NewChartObject<TPolyLine>(context, 100.0, 1.1995);
    // The unique_ptr releases the line so it does not delete it after it joins the user objects.
    // Selecting it makes the autoscroll carry it along.
    TPolyLine* line = owned.release();
    Pane().FirstGraphicsSet()->UserObjects().Add(line);
    Pane().Mouse().Selection()->Add(line);
    TDragAutoScroll& scroll = Pane().Mouse().AutoScroll();

    double origin = Axis().Origin(), price = line->Vertices[0].y;
    // Step(true) is an upward step. Away from the end it moves the bar a tenth up, and the axis
    // origin with it.
    scroll.Step(true);
    // A tenth of the bar up, to the axis' next scroll step.
    EXPECT_NEAR(bar.Position(), AxisScrollMax / 2 - AxisScrollMax / 10, bar.SmallChange());
    EXPECT_GT(Axis().Origin(), origin);
    EXPECT_NEAR(line->Vertices[0].y - price, Axis().Origin() - origin, PriceTolerance)
        << "the line goes along";

    // At the top end the bar cannot move, so the step adds Span() / 30 to the top extension
    // instead, as line scrolling does. The line still moves with the origin.
    bar.SetPosition(0);
    const double top = Axis().TopExtension();
    origin = Axis().Origin();
    price = line->Vertices[0].y;
    scroll.Step(true);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_NEAR(Axis().TopExtension(), top + Axis().Span() / 30, PriceTolerance);
    EXPECT_NEAR(line->Vertices[0].y - price, Axis().Origin() - origin, PriceTolerance);
    EXPECT_GT(Axis().Origin(), origin);
    Pane().Mouse().Selection()->Clear(false);
}

TEST_F(PriceScaleZoom, DraggingTheScaleOfAnAutosizeAxisMovesBothExtensionsAndShowsTheMarker) {
    Extend(0.0110, 0.0010); // 1.1980 to 1.2120
    const double top = Axis().TopExtension(), bottom = Axis().BottomExtension();
    // RowNear picks whole rows, so the distance may differ from 0.0040 by up to two pixels' worth
    // of price.
    const int from = RowNear(1.2100), to = RowNear(1.2060);
    const double distance = PriceAt(from) - PriceAt(to);
    ASSERT_NEAR(distance, 0.0040, 2 * Axis().TimeScale());

    QWidget* scale = Pane().PriceScale();
    // The scale is grabbed before the press, so each pixel of the marker can be compared with the
    // same pixel unmarked.
    const QImage before = scale->grab().toImage();
    ScaleMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    ScaleMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(ScaleRole().Dragging());
    const QImage marked = scale->grab().toImage();
    const int x = scale->width() / 2;
    const int left = 1; // beside the scale's border line
    EXPECT_NE(marked.pixel(left, from), before.pixel(left, from)) << "a line at the start row";
    EXPECT_NE(marked.pixel(left, to), before.pixel(left, to)) << "a line at the current row";
    // The drag goes down, so the stroke runs from the press toward the bottom edge, while the row
    // halfway above the start stays unchanged.
    EXPECT_NE(marked.pixel(x, scale->height() - 1), before.pixel(x, scale->height() - 1))
        << "the stroke heads down to the bottom";
    EXPECT_EQ(marked.pixel(x, from / 2), before.pixel(x, from / 2)) << "and not up";
    ScaleMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(ScaleRole().Dragging());
    // A downward drag of about 0.0040 widens each extension by half of it, as AutosizeDragStep
    // gives.
    EXPECT_NEAR(Axis().TopExtension(), top + distance / 2, PriceTolerance);
    EXPECT_NEAR(Axis().BottomExtension(), bottom + distance / 2, PriceTolerance);
    EXPECT_EQ(Pane().ZoomStates().Count(), 1);
    EXPECT_EQ(Body().HoveredPane(), &Pane()) << "the pane is hovered again";

    // Up by more than the data range (0.0020): each extension loses 0.7 of half of it.
    const double wider = Axis().TopExtension();
    // From 1.2000 up to 1.2060 is 0.0060, over three times the data range, so the cap of 0.7 ×
    // 0.0010 applies.
    Drag(RowNear(1.2000), RowNear(1.2060));
    EXPECT_NEAR(Axis().TopExtension(), wider - 0.0007, PriceTolerance);

    // A release where the press was changes nothing.
    const double kept = Axis().TopExtension();
    // Press and release on one row push no state, so the count stays at the two earlier drags.
    Drag(from, from);
    EXPECT_DOUBLE_EQ(Axis().TopExtension(), kept);
    EXPECT_EQ(Pane().ZoomStates().Count(), 2);
}

TEST_F(PriceScaleZoom, DraggingAnOwnScaleTakesANewPricePerPixelUnlessItWouldNotBePositive) {
    Pane().ToggleAutoSize();
    // The range covers all rows. A drag from a quarter of the height down to half of it has a
    // positive distance, so the expected value is ManualDragScale's downward case.
    const double range = std::fabs(PriceAt(0) - PriceAt(Height()));
    const int from = Height() / 4, to = Height() / 2;
    const double distance = PriceAt(from) - PriceAt(to);
    Drag(from, to);
    EXPECT_NEAR(Axis().TimeScale(), (range + distance) / Height(), PriceTolerance);
    EXPECT_EQ(Pane().ZoomStates().Count(), 1);

    // Up by the whole shown range: the scale stays, the axis is laid out again.
    const double scale = Axis().TimeScale();
    // Dragging up by the whole height leaves nothing of the range, so ManualDragScale is empty and
    // the pane keeps its own scale unchanged.
    Pane().DragZoomPriceAxis(Height(), 0);
    EXPECT_DOUBLE_EQ(Axis().TimeScale(), scale);
    EXPECT_FALSE(Pane().IsAutoSize());
}

namespace {
// The chart's own overlays with highest and lowest price boxes at fixed places of the scale.
class TOverlaysWithPeriodBoxes : public TChartPaneOverlays {
public:
    using TChartPaneOverlays::TChartPaneOverlays;
    // The base boxes are kept and only Highest and Lowest are set, in Left, Top, Right, Bottom
    // order. Their centres are (31, 27) and (31, 307), near the test's onHigh and onLow points.
    TPriceScaleBoxes PriceScaleBoxes() const override {
        TPriceScaleBoxes boxes = TChartPaneOverlays::PriceScaleBoxes();
        boxes.Highest = {3, 20, 60, 34};
        boxes.Lowest = {3, 300, 60, 314};
        return boxes;
    }
};

class TPropertiesPages : public IChartPropertiesDialog {
public:
    // It records the page and returns false without showing anything.
    bool ShowChartParams(TGrFrameSet&, int page) override {
        pages.push_back(page);
        return false;
    }
    std::vector<int> pages;
};

std::string MenuName(const std::unique_ptr<QMenu>& menu) {
    // A missing menu gets a readable name, so failed comparisons print clearly.
    return menu ? menu->objectName().toStdString() : "<none>";
}
} // namespace

TEST_F(PriceScaleZoom, BoxesOpenTheirOwnPopupsAndHintsWhileTheLabelsSitOnTheScale) {
    Pane().SetOverlays(std::make_unique<TOverlaysWithPeriodBoxes>(Pane()));
    Body().Properties().Integers[31] = 0; // lpLabelKind: on the scale
    Body().Properties().Integers[26] = 0; // maxLVisible
    Body().Properties().Integers[25] = 1; // minLVisible
    // The full repaint places the last price's box, so Last has real coordinates before they are
    // read.
    Pane().FullRepaint();
    const TRect last = Pane().Overlays().PriceScaleBoxes().Last;
    ASSERT_LT(last.Top, last.Bottom) << "the last price's box is painted";
    const QPoint onLast((last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2);
    const QPoint onHigh(30, 27), onLow(30, 307), elsewhere(30, 200);
    TPriceScaleMouse& mouse = ScaleRole();

    auto menu = mouse.PopupAt(onLast);
    ASSERT_EQ(MenuName(menu), "LasPayPopupMenu");
    QAction* properties = PaneMenuItem(*menu, "Properties1");
    EXPECT_EQ(properties->text().toStdString(), "Properties");
    EXPECT_FALSE(PaneMenuItem(*menu, "Setdefaultlabelposition2")->isVisible());
    TPropertiesPages dialog;
    {
        // The seam binds the recorder only inside this block. The menu is rebuilt within it, so
        // the triggered item reaches the recorder.
        test::ScopedSeam<IChartPropertiesDialog> bound(&dialog);
        menu = mouse.PopupAt(onLast);
        PaneMenuItem(*menu, "Properties1")->trigger();
    }
    EXPECT_EQ(dialog.pages, std::vector<int>{chartpropertiespage::LastPrice});

    // The highest box has no popup while its line is off, yet still its hint.
    EXPECT_EQ(MenuName(mouse.PopupAt(onHigh)), "VRulesPopupMenu");
    EXPECT_EQ(mouse.HintAt(onHigh), "High");
    Body().Properties().Integers[26] = 1;
    // The lowest box already has its popup because minLVisible was set to 1 at the start.
    EXPECT_EQ(MenuName(mouse.PopupAt(onHigh)), "MaxPopupMenu");
    EXPECT_EQ(MenuName(mouse.PopupAt(onLow)), "minPopupMenu");
    EXPECT_EQ(mouse.HintAt(onLow), "Low");
    EXPECT_EQ(mouse.HintAt(onLast), "Current Price");
    EXPECT_EQ(mouse.HintAt(elsewhere), "");
    EXPECT_EQ(MenuName(mouse.PopupAt(elsewhere)), "VRulesPopupMenu");

    // Hovering shows the hint at once.
    ScaleMouse(QEvent::MouseMove, onLast.y(), Qt::NoButton, Qt::NoButton);
    // The tooltip text is read right after the synchronous move, so it must appear without a
    // delay.
    EXPECT_EQ(QToolTip::text().toStdString(), "Current Price");

    // Labels inside the chart: no box popups, no hints.
    Body().Properties().Integers[31] = 1;
    for (QPoint p : {onLast, onHigh, onLow}) {
        EXPECT_EQ(MenuName(mouse.PopupAt(p)), "VRulesPopupMenu");
        EXPECT_EQ(mouse.HintAt(p), "");
    }
    ScaleMouse(QEvent::MouseMove, onLast.y(), Qt::NoButton, Qt::NoButton);
    // The wait polls every 10 ms, for at most five seconds, until the tooltip hides.
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(QToolTip::isVisible()) << "the hint goes";
}

TEST_F(PriceScaleZoom, TheScalesPopupPutsThePaneBackIntoAutosize) {
    Pane().ToggleAutoSize();
    // The menu is built while the pane has its own scale, so its reset item has something to
    // restore.
    auto menu = BuildPriceScaleMenu(Pane());
    QAction* item = PaneMenuItem(*menu, "ResetVzoom");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Default Vertical Scale");
    item->trigger();
    EXPECT_TRUE(Pane().IsAutoSize());
}

TEST_F(PriceScaleZoom, DeletingAPaneAsksFirstAndCancelKeepsIt) {
    TGrFrame* indicator =
        Body().AddPaneWithNewId(panekind::Indicator, 0, std::make_unique<TLogicalLayerSet>());
    // Processing events lets the new pane settle before the count is taken as the baseline.
    QApplication::processEvents();
    const int panes = Body().GetPaneCount();
    std::string caption, text;
    std::vector<std::string> buttons;
    bool firstIsDefault = false;
    // Each call makes a dialog handler that records the caption, labels, button texts and whether
    // the first button is the default, then clicks the button at the given index (1 for Cancel, 0
    // for Delete). The variables are captured by reference so the results land in the test's own
    // variables; the button is captured by value.
    const auto answer = [&](int button) {
        return [&, button](QDialog* d) {
            auto* question = qobject_cast<TQyeryWindow*>(d);
            ASSERT_NE(question, nullptr);
            caption = question->windowTitle().toStdString();
            text = test::LabelTexts(d);
            buttons.clear();
            for (QPushButton* b : question->Buttons())
                buttons.push_back(b->text().toStdString());
            firstIsDefault = question->Buttons()[0]->isDefault();
            question->Buttons()[button]->click();
        };
    };
    test::RunModal(
        [&] {
            AskDeleteFrame(*indicator);
            return 0;
        },
        answer(1));
    EXPECT_EQ(caption, "Delete frame");
    EXPECT_EQ(text, "Do your really want to delete this frame ?");
    EXPECT_EQ(buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_TRUE(firstIsDefault);
    EXPECT_EQ(Body().GetPaneCount(), panes) << "Cancel keeps the pane";

    test::RunModal(
        [&] {
            AskDeleteFrame(*indicator);
            return 0;
        },
        answer(0));
    EXPECT_EQ(Body().GetPaneCount(), panes - 1);

    // The price pane is never deleted: no question comes.
    AskDeleteFrame(Pane());
    EXPECT_EQ(Body().GetPaneCount(), panes - 1);
}

TEST_F(PriceScaleZoom, UnderTheOneToOneScaleADragToTenPixelsAPointGivesHalfAMinuteAPixel) {
    // Growing the window by one row makes the chart area's height even, so the drag moves by
    // exactly half.
    if (Height() % 2 != 0) { // so that half the height is a whole number of rows
        window.resize(900, 601);
        QApplication::processEvents();
    }
    // Five pixels a bar, so five pixels a point under the 1:1 scale.
    Body().TimeAxis().SetUnitsPerPixel(test::Minute);
    Body().Properties().Integers[203] = 1;
    Body().Scale11Trigger();
    // The 1:1 scale stays off while the pane fits its data, and comes on only once the pane has
    // its own scale.
    EXPECT_FALSE(Body().IsScale11Active()) << "nothing while the pane fits its data";
    Pane().ToggleAutoSize();
    ASSERT_TRUE(Body().IsScale11Active());
    EXPECT_EQ(Pane().ZoomStates().Count(), 0) << "nothing to undo after the switch";
    const double point = 0.0001;
    // A point of 0.0001 divided by the price per pixel gives the pixels per point.
    ASSERT_NEAR(point / Axis().TimeScale(), 5, 1e-9);

    // Up by half the height halves the price per pixel.
    Drag(Height() / 2, 0);
    EXPECT_NEAR(point / Axis().TimeScale(), 10, 1e-9);
    EXPECT_NEAR(Body().TimeAxis().TimeScale(), test::Minute / 2, 1e-12);
}

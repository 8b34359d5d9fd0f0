// What a drag leaves on the chart while it lasts and after the drop: every pane marked dragging,
// a dragged trade label scrolling the chart at the edge, and the tools' alerts registered again
// at the prices they were dropped at.
#include "PricePaneFixture.h"
#include "chart/DrawToolAlerts.h"
#include "chart/FibonachiTools.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneMouse.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

#include <map>

using namespace korvane;

namespace {

// The registered copies by id, as the alerts subsystem would keep them.
template <class List> class TRecordingAlerts : public List {
public:
    // Add keeps one copy per alert id, so adding the same id again replaces the copy rather than
    // growing the map. The size checks therefore count distinct alerts. The second argument is
    // ignored.
    void Add(const TToolAlert& alert, bool) override { copies[alert.Id] = alert; }
    // Every call is counted, even one for an id never added, so the last test can prove that
    // nothing reached the recorder. Only ids already added get their copy replaced, which keeps
    // updates from creating entries.
    void Update(const TToolAlert& alert) override {
        ++updates;
        if (copies.count(alert.Id))
            copies[alert.Id] = alert;
    }
    // Erasing an id that is not there leaves the map unchanged.
    void Remove(const std::string& id) override { copies.erase(id); }
    // Reports no id list at all rather than an empty one.
    std::optional<std::vector<std::string>> Ids() const override { return std::nullopt; }
    std::map<std::string, TToolAlert> copies;
    int updates = 0;
};

class PaneDragMarksTest : public ::testing::Test {
protected:
    // Turns time auto-fit off and fixes the time axis at one unit per pixel from origin 0, so the
    // pixel of a time value stays put while objects are dragged.
    PaneDragMarksTest() {
        pane = test::ShowWithPricePane(body, 1.2, 1.3);
        TGridDescriptor& time = body.TimeAxis();
        time.SetAutoFit(false);
        time.SetUnitsPerPixel(1.0);
        time.SetOrigin(0);
    }
    // The seams are bound to recorders that live on a test's stack. Unbinding them here keeps any
    // later code from reaching a destroyed recorder.
    ~PaneDragMarksTest() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        BindSeam<IFibAlertList>(nullptr);
    }
    TGraphicsSet& Set() { return *pane->FirstGraphicsSet(); }
    TPaneMouse& Mouse() { return pane->Mouse(); }
    // Only the time and price axes are set, which is all the objects here need to turn values into
    // pixels.
    TChartObjectContext Context() {
        return {nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    }
    // Price to pixel row on the first set's price axis, so presses land exactly on a price line.
    int Row(double price) { return Set().PriceAxis().ValueToPixel(price); }
    // Calls the pane's press handler directly instead of sending a Qt event. If no handler is
    // installed, nothing happens and the following assertions fail.
    void Down(int x, int y) {
        if (auto handler = Mouse().OnMouseDown)
            handler(mousebutton::Left, keystate::LeftHeld, x, y);
    }
    // Every move reports the left button held, as a drag does.
    void Move(int x, int y) {
        if (auto handler = Mouse().PaneMoveHandler)
            handler(keystate::LeftHeld, x, y);
    }
    // Key state 0: the button is reported released.
    void Up(int x, int y) {
        if (auto handler = Mouse().OnMouseUp)
            handler(mousebutton::Left, 0, x, y);
    }
    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = nullptr;
};

} // namespace

TEST_F(PaneDragMarksTest, EveryPaneIsMarkedDraggingFromTheFirstMoveToTheDrop) {
    auto contents = std::make_unique<TLogicalLayerSet>();
    auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr);
    set->PriceAxis().HasData = true;
    set->PriceAxis().SetRange(0, 100);
    contents->AddGraphicsSet(std::move(set));
    TGrFrame* other = body.AddPaneWithNewId(panekind::Indicator, 0, std::move(contents));
    QApplication::processEvents();
    // Ownership passes to UserObjects on the next line; the raw pointer is kept only to read the
    // line.
    TOrtLine* line = NewChartObject<TOrtLine>(Context(), 0.0, 1.25).release();
    Set().UserObjects().Add(line);

    // Pressing on the line selects it, so it is the one working object.
    Down(300, Row(1.25));
    ASSERT_EQ(Set().WorkingObjects().Count(), 1);
    EXPECT_FALSE(pane->ObjectsDragging || other->ObjectsDragging) << "a press alone is no drag";
    // Twenty pixels up is the first move, and it must mark both panes, including the indicator
    // pane added above.
    Move(300, Row(1.25) - 20);
    EXPECT_TRUE(pane->ObjectsDragging);
    EXPECT_TRUE(other->ObjectsDragging) << "the other pane's painting knows it too";
    Up(300, Row(1.25) - 20);
    EXPECT_FALSE(pane->ObjectsDragging || other->ObjectsDragging);

    // A handle drag likewise.
    auto owned = NewChartObject<TPolyLine>(Context(), 100.0, 1.22);
    // The trend line runs from time 100 at 1.22 to time 500 at 1.28.
    owned->Vertices[1] = {500.0, 1.28};
    TPolyLine* trend = owned.release();
    Set().UserObjects().Add(trend);
    // Clear and re-add so the trend line is the only selected object, and the press takes its
    // handle rather than the horizontal line.
    Set().WorkingObjects().Clear(false);
    Set().WorkingObjects().Add(trend);
    const TPoint end{body.TimeAxis().ValueToPixel(100.0), Row(1.22)};
    // Handle 0 is the first vertex, at (100, 1.22).
    ASSERT_EQ(trend->HitTestHandle(end), 0);
    Down(end.x, end.y);
    EXPECT_FALSE(other->ObjectsDragging);
    Move(end.x + 10, end.y - 15);
    EXPECT_TRUE(other->ObjectsDragging);
    Up(end.x + 10, end.y - 15);
    EXPECT_FALSE(other->ObjectsDragging);
    // The first vertex followed the 10-pixel move within one pixel of rounding.
    EXPECT_NEAR(body.TimeAxis().ValueToPixel(trend->Vertices[0].x), end.x + 10, 1) << "the end went along";
}

TEST_F(PaneDragMarksTest, ATradeLabelDraggedIntoTheTopEdgeScrollsUpAndMovesOnlySideways) {
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "9";
    auto owned = NewChartObject<TPosition>(Context(), 0.0, 1.24);
    owned->SetModel(trade);
    TPosition* position = owned.release();
    Set().UserObjects().Add(position);
    T_o_Label& label = position->Label();
    // The press at (140, 67) falls inside this rectangle, so the label is the object grabbed.
    label.Rect = {100, 60, 180, 74};
    TDragAutoScroll& scroll = Mouse().AutoScroll();

    Down(140, 67);
    ASSERT_TRUE(label.Dragged);
    // Moving from (140, 67) to (150, 3) shifts Left by +10, from 100 to 110. The vertical part of
    // the move is not applied to the label.
    Move(150, 3); // into the top 5 pixels while moving up
    EXPECT_TRUE(scroll.UpRunning());
    EXPECT_EQ(label.Rect.Left, 110);
    const int top = label.Rect.Top;
    // A further +40 sideways takes Left from 110 to 150, while Top stays where it was.
    Move(190, 1);
    EXPECT_EQ(label.Rect.Left, 150) << "sideways while the chart scrolls";
    EXPECT_EQ(label.Rect.Top, top) << "never up or down";
    const double extension = Set().PriceAxis().TopExtension();
    // Runs one upward scroll step by hand instead of waiting for the timer. The price axis gains
    // top extension, and the label's row moves up with the prices.
    scroll.Step(true);
    EXPECT_GT(Set().PriceAxis().TopExtension(), extension);
    EXPECT_LT(label.Rect.Top, top) << "the label moves up with the prices";
    // Row 100 is inside the chart area, so neither edge timer keeps running.
    Move(190, 100); // back inside: both timers stop
    EXPECT_FALSE(scroll.Running());
    // Two pixels from the bottom while moving down starts the downward scroll.
    Move(190, pane->ChartArea()->height() - 2);
    EXPECT_TRUE(scroll.DownRunning());
    Up(190, pane->ChartArea()->height() - 2);
    EXPECT_FALSE(scroll.Running()) << "the drop stops the timers";
    EXPECT_FALSE(label.Dragged);
}

TEST_F(PaneDragMarksTest, DroppedToolsRegisterTheirAlertsAgainAtTheNewPrices) {
    TRecordingAlerts<IDrawToolAlertList> tools;
    TRecordingAlerts<IFibAlertList> levels;
    BindSeam<IDrawToolAlertList>(&tools);
    BindSeam<IFibAlertList>(&levels);
    TOrtLine* line = NewChartObject<TOrtLine>(Context(), 0.0, 1.25).release();
    // The line carries an alert in mode 1, and the Fibonacci tool below carries one in mode 2. The
    // tool's end is set and its levels are recomputed before it is added, so the registered copy
    // holds its level prices.
    line->CreateAlert(1, TQuoteSide::Ask, 60);
    line->SetAlertMode(1);
    THorizontalFibonachi* fib =
        THorizontalFibonachi::CreateWithAlert(Context(), 1, 60, TQuoteSide::Ask, 200.0, 1.23).release();
    fib->EndX = 600.0;
    fib->EndY = 1.27;
    fib->UpdateLevels();
    fib->SetAlertMode(2);
    Set().UserObjects().Add(line);
    Set().UserObjects().Add(fib);
    // Adding each object to UserObjects registered its alert, so there is one copy in each
    // recorder.
    ASSERT_EQ(tools.copies.size(), 1u);
    ASSERT_EQ(levels.copies.size(), 1u);
    // The prices are copied out, because the map entry is replaced when the alert is registered
    // again.
    const std::vector<double> levelsBefore = levels.copies.begin()->second.Prices;

    // Both selected, dragged 40 pixels down together.
    Set().WorkingObjects().Add(line);
    Set().WorkingObjects().Add(fib);
    // The press is at the line's row; x = 50 is arbitrary for a horizontal line.
    const int y = Row(1.25);
    Down(50, y);
    Move(50, y + 20);
    Move(50, y + 40);
    // The copy still holds 1.25 after two moves: alerts are registered only at the drop.
    EXPECT_DOUBLE_EQ(tools.copies.begin()->second.Prices[0], 1.25) << "nothing registered while dragging";
    Up(50, y + 40);

    // After the drop, the copy holds the line's new price, and that price sits within a pixel of
    // 40 rows below the press.
    EXPECT_NEAR(tools.copies.begin()->second.Prices[0], line->Price, 1e-12);
    EXPECT_NEAR(Row(line->Price), y + 40, 1);
    const std::vector<double>& levelsAfter = levels.copies.begin()->second.Prices;
    ASSERT_EQ(levelsAfter.size(), levelsBefore.size());
    // Both objects moved the same 40 pixels on the same price axis, so the first level moved by
    // the same price difference as the line, within 1e-4.
    EXPECT_NEAR(levelsAfter[0] - levelsBefore[0], line->Price - 1.25, 1e-4)
        << "the Fibonacci levels went along";

    // Without the alerts subsystem a drop registers nothing and fails nothing.
    BindSeam<IDrawToolAlertList>(nullptr);
    // With both seams unbound, a further drag must leave both update counters as they were.
    BindSeam<IFibAlertList>(nullptr);
    const int updates = tools.updates + levels.updates;
    Down(50, Row(line->Price));
    Move(50, Row(line->Price) - 30);
    Up(50, Row(line->Price) - 30);
    EXPECT_EQ(tools.updates + levels.updates, updates);
}

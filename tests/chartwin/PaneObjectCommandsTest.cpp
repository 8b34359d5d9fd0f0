// The object and candle popups' commands on a live chart: comments of candles and drawn objects,
// "Delete all" by exact class, "Draw parallel trend line", and deleting the cached history.
#include "chart/CandleItem.h"
#include "chart/FibonacciArcFan.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectPopup.h"
#include "chartwin/PaneSeriesPopups.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "market/HistoryCache.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <fstream>

using namespace korvane;

namespace {

// Builds a plain-text object reading "note" at the given time and price, and returns it owned so
// the caller can hand it to SetComment.
std::unique_ptr<TplainText> NoteAt(const TChartObjectContext& context, double time, double price) {
    auto note = NewChartObject<TplainText>(context, time, price);
    note->Text = "note";
    note->PlaceByMouse(3, time, price);
    return note;
}

} // namespace

TEST(PaneObjectCommands, ACandleOffersToAddACommentAndWithOneToDeleteIt) {
    // The chart has thirty bars, and the lambda gives each bar the same step of 1e-4.
    test::TLiveChart chart(
        30, [](int) { return 1e-4; }, 4);
    TcAncestor* bar = nullptr;
    // The loop stops at the first item that is a candle; dynamic_cast yields null for every other
    // kind of item, so bar stays null until a candle is found.
    for (int i = 0; i < chart.View().PaintGroup().Count() && !bar; ++i)
        bar = dynamic_cast<TGRcandle*>(chart.View().PaintGroup().Items(i));
    ASSERT_NE(bar, nullptr);
    TGrFrame& pane = chart.Pane();

    auto menu = BuildBarMenu(pane, *bar);
    EXPECT_TRUE(PaneMenuItem(*menu, "EnterComments_chart")->isVisible());
    EXPECT_FALSE(PaneMenuItem(*menu, "delComment_chart")->isVisible());
    EXPECT_FALSE(PaneMenuItem(*menu, "commentToDefPosition_chart")->isVisible());

    bar->SetComment(NoteAt(chart.Context(), chart.At(3), 1.2050));
    menu = BuildBarMenu(pane, *bar);
    EXPECT_FALSE(PaneMenuItem(*menu, "EnterComments_chart")->isVisible());
    EXPECT_TRUE(PaneMenuItem(*menu, "commentToDefPosition_chart")->isVisible());
    QAction* remove = PaneMenuItem(*menu, "delComment_chart");
    ASSERT_TRUE(remove->isVisible() && remove->isEnabled());
    EXPECT_EQ(remove->text(), "Delete Comment");
    // trigger runs the command as a click on the item would.
    remove->trigger();
    EXPECT_EQ(bar->GetComment(), nullptr);
    // Removing the comment detaches it from the candle and also takes it out of the view's comment
    // group.
    EXPECT_EQ(chart.View().CommentGroup()->Count(), 0) << "the view no longer keeps it";
}

TEST(PaneObjectCommands, DeleteAllGoesByExactClassAndOnACommentTakesTheAttachedOnes) {
    test::TLiveChart chart(
        30, [](int) { return 1e-4; }, 4);
    TPaneMouse& mouse = chart.Pane().Mouse();
    Tgroup& objects = chart.Set().UserObjects();
    const TChartObjectContext context = chart.Context();
    // Each release hands ownership to the object group when the loop below adds the object.
    TplainText* free = NoteAt(context, chart.At(2), 1.2030).release();
    TOrtLine* line = NewChartObject<TOrtLine>(context, chart.At(0), 1.2040).release();
    // The line's comment is also a TplainText, the same exact class as free.
    line->SetComment(NoteAt(context, chart.At(5), 1.2045));
    TPolyLine* trend = NewChartObject<TPolyLine>(context, chart.At(1), 1.2010).release();
    // The second vertex makes the trend run from bar 1 to bar 20.
    trend->Vertices[1] = {chart.At(20), 1.2060};
    TFibFans* fan = NewChartObject<TFibFans>(context, chart.At(4), 1.2020).release();
    for (TBg* o : std::initializer_list<TBg*>{free, line, trend, fan})
        objects.Add(o);

    // Deleting free's class also removes the line's attached comment of that class, but the
    // commented line itself stays.
    DeleteAllOfClass(mouse, *free);
    EXPECT_FALSE(objects.Contains(free));
    EXPECT_TRUE(objects.Contains(line)) << "the commented object stays";
    EXPECT_EQ(line->GetComment(), nullptr);

    DeleteAllOfClass(mouse, *trend);
    EXPECT_FALSE(objects.Contains(trend));
    // The match is by exact class, so the fan, a different class, survives deleting trend lines.
    EXPECT_TRUE(objects.Contains(fan)) << "a Fibonacci fan is no trend line here";
    EXPECT_TRUE(objects.Contains(line));
}

TEST(PaneObjectCommands, AParallelLineStartsOnlyFromASegment) {
    test::TLiveChart chart(
        30, [](int) { return 1e-4; }, 4);
    TPaneMouse& mouse = chart.Pane().Mouse();
    Tgroup& objects = chart.Set().UserObjects();
    TPolyLine* trend = NewChartObject<TPolyLine>(chart.Context(), chart.At(5), 1.2050).release();
    // Both vertices sit at 1.2050, so the segment is flat across bars 5 to 25, and bar 15 lies on
    // it.
    trend->Vertices[1] = {chart.At(25), 1.2050};
    objects.Add(trend);
    // y is the price's pixel on the price axis; x is taken from the body's time axis.
    const int y = chart.Set().PriceAxis().ValueToPixel(1.2050);
    const int x = chart.Body().TimeAxis().ValueToPixel(chart.At(15));
    const int count = objects.Count();

    // A point 60 pixels below the flat segment hits no segment, so the call returns false and adds
    // no object.
    EXPECT_FALSE(DrawParallelTrendLine(mouse, *trend, x, y + 60));
    EXPECT_EQ(objects.Count(), count) << "off every segment nothing happens";

    // A point on the segment adds one copy and makes it the only selected object.
    ASSERT_TRUE(DrawParallelTrendLine(mouse, *trend, x, y));
    ASSERT_EQ(objects.Count(), count + 1);
    ASSERT_EQ(mouse.Selection()->Count(), 1);
    auto* copy = dynamic_cast<TPolyLine*>(mouse.Selection()->Items(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, trend);
    // The click was on the flat line, so the copy starts at the original's price.
    EXPECT_DOUBLE_EQ(copy->Vertices[0].y, 1.2050);
}

TEST(PaneObjectCommands, DeletingTheCachedHistorySaysSoAndKeepsTheBars) {
    test::LoadPairs(test::StandardPairs());
    TGraphBase_Window window;
    // Instrument 1 with period 5 is the pair whose cache file HistoryCacheFileName(1, 5) names,
    // and the message calls it EUR/USD M5.
    window.InitChart(1, 5, TQuoteSide::Bid, 0);
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    for (int i = 0; i < 5; ++i) {
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i * 5, 0, 0);
        view.AddCandle(true, 1.2, 1.21, 1.22, 1.19, t, t, 1);
    }
    const std::string file = HistoryCacheFileName(1, 5);
    // A cache file is written so that its removal can be checked.
    std::ofstream(file) << "<cached/>";
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });

    auto menu = BuildPaneMenu(*window.Body()->GetPricePane(), {10, 10});
    PaneMenuItem(*menu, "FlushHistory")->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::string said = "Cached history data for EUR/USD M5 has been deleted.\n"
                             "You must restart Korvane to download new chart history data. \n\n"
                             "Note: Clicking [OK] will NOT automatically restart Korvane.";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], said);
    // Only the file goes; the five bars already in the view stay.
    EXPECT_EQ(view.CandleCount(), 5);

    // With no file left, a second flush still shows the same message.
    PaneMenuItem(*menu, "FlushHistory")->trigger();
    EXPECT_EQ(boxes.size(), 2u) << "nothing cached is left: the same message";
    SetMessageBoxHandler(nullptr);
}

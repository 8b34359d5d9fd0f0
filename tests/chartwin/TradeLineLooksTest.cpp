// Trade lines keep their look across rebuilds (by trade or order id in the chart model), start
// at the axis time of their trade's or order's time, and leave a pane's selection when freed.
#include "chartwin/TradeLineLooks.h"
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GraphicsScreen.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLooks.h"
#include "chart/PositionLines.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRefreshFlags.h"
#include "chartwin/TradeObjectSync.h"
#include "core/DateTime.h"
#include "market/MarketFixture.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListModel.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using korvane::test::Minute;
const double Day = EncodeDateTime(2026, 3, 4, 10, 0, 0, 0);

// Bars at given date-times and axis times, oldest first.
class TBars : public TBaseGraphicsView {
public:
    void Add(double time, double axis) {
        auto bar = std::make_unique<Tcandle>(time);
        bar->AxisTime = axis;
        items_.push_back(std::move(bar));
    }
};

} // namespace

TEST(TradeLineStartTimes, DateToAxisTimeOverTheBars) {
    TBars bars;
    bars.Add(Day, 100); // oldest
    bars.Add(Day + 10 * Minute, 110);
    bars.Add(Day + 10 * Minute, 110); // a second bar of the same time
    bars.Add(Day + 20 * Minute, 130); // newest, after a gap on the axis
    struct Case {
        double time;
        double axis;
    };
    for (const Case& c : {Case{Day + 5 * Minute, 105},   // halfway between two bars
                          Case{Day + 15 * Minute, 120},  // halfway across the gap
                          Case{Day + 10 * Minute, 110},  // on two bars of one time: no division
                          Case{Day + 20 * Minute, 130},  // on the newest
                          Case{Day + 90 * Minute, 130},  // after the data
                          Case{Day + 0.5 * Minute, 100}, // the oldest bar's minute
                          Case{Day + 1.5 * Minute, 101.5}, Case{Day - Minute, 0}}) {
        EXPECT_NEAR(DateToAxisTime(bars, c.time), c.axis, 1e-6) << FormatDateTime("hh:nn:ss", c.time);
    }
    // Within the oldest bar's minute but before it: the oldest bar's axis time.
    TBars late;
    late.Add(Day + 30.0 / 86400, 100);
    late.Add(Day + Minute + 30.0 / 86400, 101);
    EXPECT_DOUBLE_EQ(DateToAxisTime(late, Day + 10.0 / 86400), 100);
    EXPECT_EQ(DateToAxisTime(TBars(), Day), 0);
}

namespace {

class TradeLineLooks : public ::testing::Test {
protected:
    TradeLineLooks() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetLength(200);
    }
    ~TradeLineLooks() override { objects.Clear(true); }
    static TOpenPositionPtr Trade(const std::string& id, double rate, double openTime) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = id;
        trade->OpenRateValue = rate;
        trade->OpenTimeValue = openTime;
        return trade;
    }
    template <class T> std::vector<T*> Lines() const {
        std::vector<T*> lines;
        for (TBg* o : objects.Members())
            if (typeid(*o) == typeid(T))
                lines.push_back(static_cast<T*>(o));
        return lines;
    }
    void Sync() { SyncTradeLines(objects, context, models, {}, &model); }

    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.Items(0), &layers};
    TGraphicsScreenContainer screens;
    std::unique_ptr<TGraphicsScreen> screen = screens.CreateScreen(
        1, 60, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr, &layers.Items(0), &time);
    TGraphicsScreen& model = *screen;
    Tgroup objects{context};
    TTradeLineModels models;
};

} // namespace

TEST_F(TradeLineLooks, AStyledLineKeepsItsLookAndLabelAcrossRebuilds) {
    const TOpenPositionPtr trade = Trade("4711", 1.25, Day);
    models.Positions = {trade};
    Sync();
    ASSERT_EQ(Lines<TPosition>().size(), 1u);
    TPosition* line = Lines<TPosition>()[0];
    const TColor classColor = line->Color;
    line->SetOwnLook(true);
    line->Color = 0x123456;
    line->LineWidth = 3;
    line->Label().DefaultPlace = false;
    line->Label().PixelShift = 17;
    StoreTradeLineLooks(model, objects);

    // The trade leaves the list (its line goes) and comes back: a new line in the stored look.
    models.Positions.clear();
    Sync();
    EXPECT_TRUE(Lines<TPosition>().empty());
    models.Positions = {trade};
    Sync();
    ASSERT_EQ(Lines<TPosition>().size(), 1u);
    line = Lines<TPosition>()[0];
    EXPECT_TRUE(line->GetOwnLook());
    EXPECT_EQ(line->Color, 0x123456u);
    EXPECT_EQ(line->LineWidth, 3);
    EXPECT_FALSE(line->Label().DefaultPlace);
    EXPECT_EQ(line->Label().PixelShift, 17);

    // "Set default": the class look, stored too.
    line->SetOwnLook(false);
    StoreTradeLineLooks(model, objects);
    models.Positions.clear();
    Sync();
    models.Positions = {trade};
    Sync();
    EXPECT_FALSE(Lines<TPosition>()[0]->GetOwnLook());
    EXPECT_EQ(Lines<TPosition>()[0]->Color, classColor);
}

// A chart of many trades remembers only the lines the trader changed, and what it saves (with a
// record of an older desktop, which kept one for every line) reads back onto new lines.
TEST_F(TradeLineLooks, OnlyLinesTheTraderChangedAreRemembered) {
    for (int i = 0; i < 40; ++i)
        models.Positions.push_back(Trade(std::to_string(5000 + i), 1.2 + i * 1e-4, Day));
    pugi::xml_document older;
    ASSERT_TRUE(older.load_string(R"(<TOpenPositionPropertyList><TOrderPropertyModel orderid="5011">
        <defRect rdf="1"/><GP myColor="0" myLineWidth="1" FmyDiferent="0" myLabelColor="0"/>
        <TRect Left="0" Top="0" Right="0" Bottom="0" realValue="0" intShift="0"/>
        </TOrderPropertyModel></TOpenPositionPropertyList>)"));
    model.OpenPositionLooks.LoadFromXML(context, older.first_child());
    Sync();
    StoreTradeLineLooks(model, objects);
    EXPECT_EQ(model.OpenPositionLooks.Count(), 1) << "the older desktop's record alone";

    std::vector<TPosition*> lines = Lines<TPosition>();
    ASSERT_EQ(lines.size(), 40u);
    lines[3]->Label().DefaultPlace = false;
    lines[3]->Label().PixelShift = 9;
    lines[7]->SetOwnLook(true);
    lines[7]->Color = 0x00AA00;
    StoreTradeLineLooks(model, objects);
    EXPECT_EQ(model.OpenPositionLooks.Count(), 3);

    pugi::xml_document saved;
    const pugi::xml_node list = model.OpenPositionLooks.SaveToXML(saved.append_child("Chart"));
    std::vector<std::string> ids;
    for (pugi::xml_node record : list.children())
        ids.push_back(record.attribute("orderid").value());
    EXPECT_EQ(ids, (std::vector<std::string>{"5003", "5007"}));

    // Read back into the chart, the two come back onto the trades' new lines; the others, as new.
    const std::vector<TOpenPositionPtr> trades = models.Positions;
    models.Positions.clear();
    Sync();
    model.OpenPositionLooks.Clear();
    model.OpenPositionLooks.LoadFromXML(context, list);
    models.Positions = trades;
    Sync();
    lines = Lines<TPosition>();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_FALSE(lines[3]->Label().DefaultPlace);
    EXPECT_EQ(lines[3]->Label().PixelShift, 9);
    EXPECT_TRUE(lines[7]->GetOwnLook());
    EXPECT_EQ(lines[7]->Color, 0x00AA00u);
    EXPECT_TRUE(lines[11]->Label().DefaultPlace);
    EXPECT_FALSE(lines[11]->GetOwnLook());
    EXPECT_EQ(model.OpenPositionLooks.Count(), 2);
}

TEST_F(TradeLineLooks, LooksAreKeptPerKindAndNumericId) {
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderId("4711"); // the same number as a trade: another list
    order->SetCondType("ES");
    order->SetRate(1.3);
    models.Positions = {Trade("4711", 1.25, Day), Trade("T-9", 1.2, Day)};
    models.Orders = {order};
    Sync();
    const std::optional<TTradeLineLookSlot> position = TradeLineLookSlot(model, *Lines<TPosition>()[0]);
    const std::optional<TTradeLineLookSlot> entry = TradeLineLookSlot(model, *Lines<Torder>()[0]);
    ASSERT_TRUE(position && entry);
    EXPECT_EQ(position->List, &model.OpenPositionLooks);
    EXPECT_EQ(entry->List, &model.OrderLooks);
    EXPECT_EQ(position->Id, 4711);
    // An id that is not a number is neither stored nor applied.
    EXPECT_FALSE(TradeLineLookSlot(model, *Lines<TPosition>()[1]));
}

TEST_F(TradeLineLooks, PositionAndOrderLinesStartAtTheirTimes) {
    TBars bars;
    bars.Add(Day, 100);
    bars.Add(Day + 10 * Minute, 110);
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderId("8");
    order->SetCondType("EL");
    order->SetRate(1.3);
    order->SetTime(Day + 5 * Minute);
    models.Positions = {Trade("7", 1.25, Day + 10 * Minute), Trade("9", 1.2, 0)};
    models.Orders = {order};
    Sync();
    UpdateTradeLineStartTimes(objects, bars);
    const std::vector<TPosition*> positions = Lines<TPosition>();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_DOUBLE_EQ(positions[0]->StartTime, 110);
    EXPECT_EQ(positions[1]->StartTime, 0); // no open time: drawn from the left edge
    EXPECT_NEAR(Lines<Torder>()[0]->StartTime, 105, 1e-6);
}

TEST(PaneTradeLines, ALineWhoseTradeClosedLeavesTheSelectionBeforeItIsFreed) {
    test::LoadPairs(test::StandardPairs());
    TGraphBase_Window window;
    window.InitChart(1, 5, TQuoteSide::Bid, 0);
    TGrFrame& pane = *window.Body()->GetPricePane();
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "901";
    trade->InstrumentId = 1;
    trade->OpenRateValue = 1.25;
    OpenPositionContainer().AddModel(trade);
    pane.SyncTradeObjects(paneflag::Layout);
    Tgroup& objects = pane.FirstGraphicsSet()->UserObjects();
    TBg* line = nullptr;
    for (TBg* o : objects.Members())
        if (dynamic_cast<TPosition*>(o))
            line = o;
    ASSERT_NE(line, nullptr);
    Tgroup& selection = *pane.Mouse().Selection();
    selection.Add(line);

    OpenPositionContainer().DeleteById("901");
    pane.SyncTradeObjects(paneflag::Layout);
    EXPECT_FALSE(objects.Contains(line));
    EXPECT_EQ(selection.Count(), 0);
    OpenPositionContainer().Clear();
}

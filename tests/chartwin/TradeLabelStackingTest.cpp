// Labels of trade lines at one price on a live chart: they sit side by side along the pane's
// edge instead of on top of each other, positions first, then orders by stacking number.
#include "chart/PositionLines.h"
#include "chart/RateBox.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartPane.h"
#include "chartwin/LiveChart.h"
#include "core/MainThread.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/OrderListModel.h"

#include <memory>

using namespace korvane;

namespace {

struct TStackingChart : test::TLiveChart {
    TStackingChart()
        : test::TLiveChart(
              40, [](int) { return 1e-4; }, 3) {
        Body().TradeLineSettings.AllAccounts = true;
        Body().TradeLineSettings.DisplayMode = 0;
    }
    ~TStackingChart() {
        OrderListContainer().Clear();
        OpenPositionContainer().Clear();
    }

    void Position(const std::string& id, const std::string& label, double rate) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = id;
        trade->InstrumentId = 1;
        trade->OpenRateValue = rate;
        trade->ChartLabel = label;
        OpenPositionContainer().AddModel(trade);
    }
    void Order(const std::string& id, const std::string& type, double rate, const std::string& tradeId = "") {
        auto model = std::make_shared<TOrderListModel>();
        model->SetOrderId(id);
        model->SetCondType(type);
        model->SetSide(TTradeSide::Buy);
        model->SetRate(rate);
        model->SetInstrumentId(1);
        model->SetTradeId(tradeId);
        model->SetChartLabel(type + "," + id + ",1.0B");
        OrderListContainer().Add(model);
    }
    // The pane's trade-line pass, then a repaint.
    void Show() {
        window.WMChartUpdate(chartflag::Relayout);
        Body().RefreshDefault();
        QApplication::processEvents();
        if (const char* path = std::getenv("KORVANE_SHOT_LABEL_STACKING"))
            window.grab().save(path);
    }
    // The line shown for that trade or order id.
    TlabeledOrtLine* Line(const std::string& id) {
        for (TBg* object : Set().UserObjects().Members()) {
            if (auto* p = dynamic_cast<TPosition*>(object);
                p && p->GetPositionModel() && p->GetPositionModel()->TradeId == id)
                return p;
            if (auto* o = dynamic_cast<Torder*>(object); o && o->GetModel() && o->GetModel()->OrderId() == id)
                return o;
        }
        ADD_FAILURE() << "no line for " << id;
        static TlabeledOrtLine none(Context(), 0, 0);
        return &none;
    }
    const TRect& Box(const std::string& id) { return Line(id)->Label().Rect; }
};

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right + 2 && b.Left < a.Right + 2 && a.Top < b.Bottom + 2 && b.Top < a.Bottom + 2;
}

} // namespace

TEST(TradeLabelStacking, LabelsAtOnePriceSitSideBySidePositionsFirst) {
    TStackingChart chart;
    const double rate = chart.Set().PriceAxis().PixelToValueF(200);
    const double far = chart.Set().PriceAxis().PixelToValueF(400);
    // Listed in an order that differs from the one they are laid out in.
    chart.Order("8101", "ES", rate);
    chart.Position("7101", " B 1.0 EUR/USD 5001 ", rate);
    chart.Order("8102", "EL", rate);
    chart.Position("7102", " S 2.5 EUR/USD 5002 ", rate);
    chart.Position("7103", " B 0.5 EUR/USD 5001 ", far);
    chart.Order("8103", "S", far, "7103");
    chart.Show();

    const std::vector<std::string> row = {"7101", "7102", "8101", "8102"};
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(row[i]);
        EXPECT_GT(chart.Box(row[i]).Right, chart.Box(row[i]).Left);
        EXPECT_EQ(chart.Box(row[i]).Top, chart.Box(row[0]).Top);
        if (i > 0) {
            EXPECT_GT(chart.Box(row[i]).Left, chart.Box(row[i - 1]).Right) << "laid out in this order";
        }
        for (size_t j = i + 1; j < row.size(); ++j)
            EXPECT_FALSE(Overlap(chart.Box(row[i]), chart.Box(row[j]))) << row[j];
    }
    EXPECT_EQ(chart.Box("7101").Left, 0);
    EXPECT_EQ(chart.Box("7103").Left, 0) << "the far position keeps the edge";
    EXPECT_GT(chart.Box("8103").Left, chart.Box("7103").Right) << "its stop sits beside it";

    // A label the user moved keeps its place and leaves the edge to the others.
    TlabeledOrtLine* moved = chart.Line("7101");
    moved->Label().MoveBy({40, 150}, {0, 200});
    const TRect placed = moved->Label().Rect;
    chart.Show();
    EXPECT_EQ(moved->Label().Rect.Left, placed.Left);
    EXPECT_EQ(chart.Box("7102").Left, 0);
    EXPECT_GT(chart.Box("8101").Left, chart.Box("7102").Right);
}

// Hundreds of trades at one price, and some far above the pane: the labels that fit sit side by
// side from the edge, the rest paint nothing and are not found by a click.
TEST(TradeLabelStacking, LabelsThatCannotShowPaintNothing) {
    TStackingChart chart;
    const double rate = chart.Set().PriceAxis().PixelToValueF(200);
    const double above = chart.Set().PriceAxis().PixelToValueF(-300);
    for (int i = 0; i < 300; ++i)
        chart.Position(std::to_string(7000 + i), " B 1.0 EUR/USD " + std::to_string(5000 + i) + " ", rate);
    for (int i = 0; i < 5; ++i)
        chart.Position(std::to_string(9000 + i), " S 1.0 EUR/USD 5001 ", above);
    chart.Show();

    const int width = chart.Pane().ChartArea()->width();
    int shown = 0;
    TRect last{};
    for (int i = 0; i < 300; ++i) {
        const TRect& box = chart.Box(std::to_string(7000 + i));
        if (box.Right <= box.Left)
            continue;
        if (shown++ > 0) {
            EXPECT_GT(box.Left, last.Right) << i;
        }
        EXPECT_LE(box.Left, width);
        last = box;
    }
    EXPECT_GT(shown, 2);
    EXPECT_LT(shown, 300) << "the labels past the pane's width are left out";
    EXPECT_EQ(chart.Box("7000").Left, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(chart.Box(std::to_string(9000 + i)), TRect{}) << "far above the pane";
    const TRect& first = chart.Box("7000");
    EXPECT_TRUE(chart.Line("7000")->Label().HitTest({first.Left + 2, first.Top + 2}));
    EXPECT_FALSE(chart.Line("7299")->Label().HitTest({first.Left + 2, first.Top + 2}));
}

// Thousands of new trades: the chart shows a slice of their lines a turn, the later turns make
// the rest (each trade's line once, in the trades' order), and a line just below the pane still
// shows its label while one far below paints nothing.
TEST(TradeLabelStacking, ThousandsOfNewTradesGetTheirLinesOverLaterTurns) {
    TStackingChart chart;
    const int trades = 2 * int(TGrFrame::TradeLinesPerTurn) + 500;
    const double rate = chart.Set().PriceAxis().PixelToValueF(200);
    const int bottom = chart.Pane().ChartArea()->height();
    chart.Position("1", " B 1.0 EUR/USD 1 ", chart.Set().PriceAxis().PixelToValueF(bottom + 6));
    for (int i = 1; i < trades; ++i)
        chart.Position(std::to_string(100000 + i), " B 1.0 EUR/USD 5001 ",
                       i == 1 ? chart.Set().PriceAxis().PixelToValueF(bottom + 400) : rate);
    chart.window.WMChartUpdate(chartflag::Relayout);
    const auto lines = [&] {
        std::vector<std::string> ids;
        for (TBg* object : chart.Set().UserObjects().Members())
            if (auto* p = dynamic_cast<TPosition*>(object))
                ids.push_back(p->GetPositionModel()->TradeId);
        return ids;
    };
    EXPECT_EQ(lines().size(), TGrFrame::TradeLinesPerTurn) << "the first turn makes a slice";
    while (DrainMainThreadQueue() > 0) {
    }
    std::vector<std::string> all = {"1"};
    for (int i = 1; i < trades; ++i)
        all.push_back(std::to_string(100000 + i));
    EXPECT_EQ(lines(), all);
    EXPECT_GT(chart.Box("1").Bottom, chart.Box("1").Top) << "its label reaches into the pane";
    EXPECT_EQ(chart.Box("100001"), TRect{}) << "far below the pane";
    EXPECT_EQ(chart.Box("100002").Left, 0);
}

// The Sell/Buy box is painted over the labels: a label whose rows cross the box sits beside it,
// one below the box keeps the edge, and a box out of sight keeps nothing free.
TEST(TradeLabelStacking, LabelsLeaveTheSellBuyBoxFree) {
    TStackingChart chart;
    TchartWND& box = *chart.Pane().RateBox();
    const TRect outer = box.Outer;
    ASSERT_GT(outer.Bottom, outer.Top);
    const TVGridDescr& axis = chart.Set().PriceAxis();
    chart.Position("7201", " B 1.0 EUR/USD 5001 ", axis.PixelToValueF((outer.Top + outer.Bottom) / 2.0));
    chart.Position("7202", " S 1.0 EUR/USD 5002 ", axis.PixelToValueF(outer.Bottom + 40));
    chart.Show();
    const auto repaint = [&](bool shown) {
        box.Shown = shown;
        chart.Body().RepaintPanes();
        QApplication::processEvents();
    };
    repaint(true);
    EXPECT_GT(chart.Box("7201").Left, outer.Right) << "beside the box";
    EXPECT_EQ(chart.Box("7202").Left, 0) << "below it";
    repaint(false);
    EXPECT_EQ(chart.Box("7201").Left, 0);
}

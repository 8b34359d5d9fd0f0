// A live quote along the program's own route: a message batch applies it, the rate listener that
// the composition step binds brings it to the chart's price view, and the update thread's flags
// repaint the window's price pane; a change of the shown accounts refreshes the views too.
#include "Composition.h"
#include "TerminalFixture.h"
#include "chartwin/LiveChart.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "trading/ServerMsgContainer.h"

#include <QEvent>
#include <QObject>

#include <string>

using namespace korvane;
using namespace korvane::test;

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(LiveRateRoute, AQuoteOfABatchOpensABarAndRepaintsThePricePane) {
    TSubsystemConnections connections;
    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" type="0" system_id="" value="0"/></settings>)");
    TLiveChart chart(30, [](int) { return 1e-4; }, 0);
    chart.View().EndOfData(); // its history is in
    const int bars = chart.View().CandleCount();
    PaintCounter counter;
    chart.Pane().ChartArea()->installEventFilter(&counter);
    PumpUntil([] { // the first paints of the new window
        QApplication::processEvents();
        return false;
    }, 200);
    counter.paints = 0;

    const int64_t at = DateTimeToServerTime(EncodeDateTime(2026, 3, 4, 11, 0, 30));
    pugi::xml_document batch;
    ASSERT_TRUE(batch.load_string(("<messages last=\"5\" last_brcast=\"2\"><pair act=\"U\" instrument_id=\"1\" "
                                   "datetime=\"" + std::to_string(at) +
                                   "\" buy_rate=\"1.2345\" sell_rate=\"1.2343\"/></messages>")
                                      .c_str()));
    ServerMsgContainer().AfterOpenXML(batch.document_element());

    ASSERT_EQ(chart.View().CandleCount(), bars + 1);
    const auto& bar = static_cast<const Tcandle&>(*chart.View().GetCandle(bars));
    EXPECT_EQ(bar.Close, 1.2343);
    EXPECT_EQ(FormatDateTime("hh:nn", bar.Time), "11:01");
    EXPECT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return counter.paints > 0;
    })) << "the update thread's flags repaint the pane";
    ServerMsgContainer().Reset("", -1, 0);
}

// Ticking an account in the accounts grid asks the charts for their account views again: through
// the seam the composition step binds, every price view re-reads its last value.
TEST(LiveRateRoute, AChangeOfTheShownAccountsRefreshesTheChartsLastValues) {
    TSubsystemConnections connections;
    TLiveChart chart(10, [](int) { return 1e-4; }, 0);
    chart.View().EndOfData();
    const double close = static_cast<const Tcandle&>(*chart.View().GetCandle(9)).Close;
    chart.View().SetCurrentValue(0.5);
    AccountContainer().RefreshChartViews();
    EXPECT_DOUBLE_EQ(chart.View().CurrentValue(), close);
}

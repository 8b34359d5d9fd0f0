#include "market/OrderFixture.h"
#include "support/DialogTestKit.h"

#include "orders/ui/StopLimitDialog.h"

#include <QLabel>
#include <QLineEdit>

using namespace korvane;
using namespace korvane::test;

namespace {

class StopLimitOnOrders : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp(); // EUR/USD bid 1.2000 ask 1.2002
        LoadSettings(R"(<settings><setting name="STOP_RATE_FROM_MARKET" type="1" system_id="0" value="5"/>)"
                     "</settings>");
    }
    static std::string Text(QDialog* d, const char* name) {
        if (auto* label = d->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text().toStdString();
        return d->findChild<QLineEdit*>(QString::fromLatin1(name))->text().toStdString();
    }
};

} // namespace

TEST_F(StopLimitOnOrders, StopOfABuyEntryOrderIsMeasuredFromItsRateAcrossTheSpread) {
    LoadOrders(OrdersXml({{.id = "E1", .condType = "ES", .side = "B", .rate = "1.2100"}}));
    const int result =
        RunModal([] { return ShowStopLimitForModel(OrderListContainer().FindById("E1"), true, -1); },
                 [](QDialog* d) {
                     EXPECT_EQ(d->windowTitle().toStdString(), "NE1 Stop");
                     EXPECT_EQ(Text(d, "Direction_Label"), "<");
                     EXPECT_EQ(Text(d, "InfoLabel"), Dec("1.2093"));
                     EXPECT_EQ(Text(d, "ValueAmountMaskEdit"), Dec("1.2092"));
                     EXPECT_FALSE(d->findChild<QPushButton*>("RemoveBitBtn")->isEnabled());
                     Click(d, "OKButton");
                 });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(requests.sent, std::vector<std::string>{"stop 1001 E1 0 1.2092"});
}

TEST_F(StopLimitOnOrders, StopOrderOfATradeMovesItselfAndRemovesAfterTheQuestion) {
    LoadTrades("<trades>" + TradeXml({.id = "T", .account = "1001"}) + "</trades>");
    LoadOrders(OrdersXml({{.id = "S1", .condType = "S", .side = "S", .rate = "1.1900", .tradeId = "T"}}));
    EXPECT_EQ(RunModal([] { return ShowStopLimitForModel(OrderListContainer().FindById("S1"), true, -1); },
                       [](QDialog* d) {
                           EXPECT_EQ(Text(d, "ValueAmountMaskEdit"), Dec("1.1900"));
                           EXPECT_EQ(Text(d, "Direction_Label"), "<"); // below the trade's bid less 5 points
                           EXPECT_EQ(Text(d, "InfoLabel"), Dec("1.1995"));
                           Click(d, "OKButton");
                       }),
              mrOk);
    EXPECT_EQ(requests.sent, std::vector<std::string>{"rate S1 1.19"});

    EXPECT_EQ(RunModal([] { return ShowStopLimitForModel(OrderListContainer().FindById("S1"), true, -1); },
                       [](QDialog* d) {
                           auto* timer = new QTimer(d);
                           timer->setInterval(5);
                           QObject::connect(timer, &QTimer::timeout, [timer, d] {
                               auto* q = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                               if (q && q != d) {
                                   timer->stop();
                                   Click(q, "OkBitBtn");
                               }
                           });
                           timer->start();
                           Click(d, "RemoveBitBtn");
                       }),
              TStopLimit::RemovedResult);
    EXPECT_EQ(requests.sent.back(), "delete S1");
}

TEST_F(StopLimitOnOrders, AnythingElseShowsNothing) {
    EXPECT_EQ(ShowStopLimitForModel(nullptr, true, -1), mrNone);
}

TEST_F(StopLimitOnOrders, AConsolidatedEntryOrderSetsTheStopOfEveryMember) {
    LoadOrders(OrdersXml({{.id = "E1", .condType = "ES", .side = "B", .rate = "1.2100"},
                          {.id = "E2", .condType = "ES", .side = "B", .rate = "1.2100"}}));
    auto group = std::make_shared<TPAMOrderListModel>(OrderListContainer().FindById("E1")->RateText());
    group->Add(OrderListContainer().FindById("E1"));
    group->Add(OrderListContainer().FindById("E2"));
    ASSERT_EQ(group->Count(), 2);
    const TStopLimitSubject subject = ConsolidatedOrderSubject(group, true);
    EXPECT_EQ(subject.Number, "Consolidated Order");
    EXPECT_DOUBLE_EQ(subject.Amount, OrderListContainer().FindById("E1")->AmountValue() * 2);
    EXPECT_EQ(RunModal([&] { return ShowStopLimitForModel(group, true, -1); },
                       [](QDialog* d) {
                           EXPECT_EQ(Text(d, "Direction_Label"), "<");
                           Click(d, "OKButton");
                       }),
              mrOk);
    EXPECT_EQ(requests.sent,
              (std::vector<std::string>{"stop 1001 E1 0 1.2092", "stop 1001 E2 0 1.2092"}));
}

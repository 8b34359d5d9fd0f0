#include "OrdersFixture.h"
#include "RecordingRequests.h"
#include "support/DialogTestKit.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/SelfSizingControls.h"
#include "market/OrderListContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/SettingsContainer.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/ChangeOrderRateWindow.h"

using namespace korvane;
using namespace korvane::test;

namespace {

IOrderListModelPtr Order(const std::string& type, const std::string& side, double rate) {
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderId("O1");
    order->SetOrderNumber("101");
    order->SetCondType(type);
    order->SetSide(TradeSideOfText(side).value());
    order->SetInstrumentId(1);
    order->SetRate(rate);
    order->SetRateText(std::to_string(rate));
    return order;
}

class ChangeOrderRateTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").Value = "5"; // ask 1.2052
        SettingsContainer().GetSetting("LIMIT_RATE_FROM_MARKET").Value = "3";
    }
    // Opens the window on the order, types each rate and presses Submit; the modal result.
    int Submit(const IOrderListModelPtr& order, const std::vector<std::string>& rates) {
        window.SetOrder(order);
        return RunModal([&] { return window.ShowModal(); },
                        [&](QDialog*) {
                            shownRate = window.RateMaskEdit->text().toStdString();
                            direction = window.Direction_Label->Caption().toStdString();
                            boundary = window.InfoLabel->Caption().toStdString();
                            removeShown = window.RemoveBitBtn->isVisible();
                            amountShown = window.AmountLabel->isVisible();
                            for (const auto& rate : rates) {
                                window.RateMaskEdit->setText(QString::fromStdString(rate));
                                Click(&window, "OKBitBtn");
                            }
                            if (window.isVisible())
                                window.reject();
                        });
    }
    RecordingRequests requests;
    TChangeOrderRateWindow window;
    TMessageBoxWatch boxes;
    std::string shownRate, direction, boundary;
    bool removeShown = false, amountShown = false;
    std::string amount;
};

} // namespace

TEST_F(ChangeOrderRateTest, ABuyEntryStopMustStayBeyondItsBoundary) {
    EXPECT_EQ(Submit(Order("ES", "B", 1.2060), {"1.2056", "1.2057"}), mrOk);
    EXPECT_EQ(direction, ">");
    EXPECT_EQ(boundary, "1.2056");
    EXPECT_EQ(window.windowTitle().toStdString(), "Order 101");
    EXPECT_FALSE(removeShown);
    EXPECT_TRUE(amountShown);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid Rate Format"});
    EXPECT_EQ(boxes.Seen[0].Caption, "Velmora");
    EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(requests.sent, std::vector<std::string>{"rate O1 " + std::to_string(1.2057)});
}

TEST_F(ChangeOrderRateTest, StopsAndLimitsOfferRemoveAndMeasureFromTheirEntryOrder) {
    // A sell limit attached to an entry order at 1.3000 uses that rate, not the market.
    auto entry = Order("ES", "S", 1.3000);
    entry->SetOrderId("E1");
    OrderListContainer().Add(entry);
    auto limit = Order("L", "S", 1.3010);
    limit->SetIfExecutedOrderId("E1");
    EXPECT_EQ(Submit(limit, {}), mrCancel);
    EXPECT_TRUE(removeShown);
    EXPECT_FALSE(amountShown);
    EXPECT_EQ(direction, ">");
    EXPECT_EQ(boundary, "1.3002");
    EXPECT_EQ(window.windowTitle().toStdString().rfind("101 Limit: ", 0), 0u);
    OrderListContainer().Clear();

    // A chart's proposed rate shows once; the next opening shows the order's own rate.
    auto stop = Order("S", "B", 1.2000);
    window.ProposeRate(1.2100);
    Submit(stop, {});
    EXPECT_EQ(shownRate, "1.2100");
    Submit(stop, {});
    EXPECT_EQ(shownRate, "1.2000");
    EXPECT_TRUE(requests.sent.empty());
}

TEST_F(ChangeOrderRateTest, AConsolidatedOrderMovesEveryMember) {
    std::vector<IOrderListModelPtr> members;
    auto group = std::make_shared<TPAMOrderListModel>("1.2060");
    for (const char* id : {"O1", "O2"}) {
        auto order = Order("ES", "B", 1.2060);
        order->SetOrderId(id);
        order->SetRateText("1.2060");
        order->SetLots(std::string(id) == "O1" ? 1.5 : 2.5);
        OrderListContainer().Add(order);
        group->Add(order);
    }
    ASSERT_EQ(group->Count(), 2);
    window.SetConsolidatedOrder(group);
    int result = RunModal([&] { return window.ShowModal(); },
                          [&](QDialog*) {
                              amount = window.AmountValue_Label->Caption().toStdString();
                              window.RateMaskEdit->setText("1.2057");
                              Click(&window, "OKBitBtn");
                          });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(window.windowTitle().toStdString(), "Consolidated Order");
    EXPECT_EQ(amount, Dec("4.0"));
    EXPECT_EQ(requests.sent, (std::vector<std::string>{"rate O1 " + std::to_string(1.2057),
                                                       "rate O2 " + std::to_string(1.2057)}));
    OrderListContainer().Clear();
}

TEST(EntryOrderRulesChange, BoundariesOfEveryConditionType) {
    const TEntryQuote q{1.2340, 1.2345, 0.0001, 5, 3, 4};
    struct Case {
        std::string type;
        bool sell;
        bool above;
        double boundary;
    };
    for (const Case& c : std::vector<Case>{{"ES", false, true, 1.2349},
                                           {"ES", true, false, 1.2336},
                                           {"EL", false, false, 1.2343},
                                           {"EL", true, true, 1.2342},
                                           {"S", false, true, 1.2344},  // bid + 4 points
                                           {"S", true, false, 1.2341},  // ask - 4 points
                                           {"L", false, false, 1.2338}, // bid - 2 points
                                           {"L", true, true, 1.2347}}) {
        const TChangeRateRule rule = ChangeRateRule(q, c.type, c.sell, 0);
        EXPECT_EQ(rule.Above, c.above) << c.type << c.sell;
        EXPECT_NEAR(rule.Boundary, c.boundary, 1e-9) << c.type << c.sell;
        EXPECT_FALSE(ChangeRateAllowed(q, rule, rule.Boundary)) << c.type << c.sell;
    }
}

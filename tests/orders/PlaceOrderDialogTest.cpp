#include "OrdersFixture.h"
#include "RecordingRequests.h"
#include "support/DialogTestKit.h"

#include "core/ui/LayoutDialog.h"
#include "orders/ui/PlaceOrderDialog.h"

using namespace korvane;
using namespace korvane::test;

namespace {

IOrderListModelPtr Waiting(const std::string& type) {
    auto o = std::make_shared<TOrderListModel>();
    o->SetOrderId("77");
    o->SetCondType(type);
    o->SetAccountId("1");
    o->SetCcy1("EUR");
    o->SetCcy2("USD");
    o->SetAmount("150000");
    o->SetRateText("1.2050");
    o->SetRate(1.2050);
    o->SetInstrumentId(1);
    return o;
}

class PlaceOrderDialogTest : public OrderEntryTest {
protected:
    RecordingRequests requests;
};

} // namespace

TEST_F(PlaceOrderDialogTest, OnlyWaitingOrdersOpenItAndCancelSendsNothing) {
    EXPECT_EQ(ShowPlaceOrderDialog(Waiting("ES")), mrNone);
    for (const char* type : {"R", "T"})
        EXPECT_EQ(RunModal([&] { return ShowPlaceOrderDialog(Waiting(type)); },
                           [](QDialog* d) { Click(d, "CancelBitBtn"); }),
                  mrCancel);
    EXPECT_TRUE(requests.sent.empty());
}

TEST_F(PlaceOrderDialogTest, ATOrderSendsItsOwnRateAndARequoteIsPlacedInLots) {
    EXPECT_EQ(RunModal([&] { return ShowPlaceOrderDialog(Waiting("T")); },
                       [](QDialog* d) {
                           Shot(d, "place-order");
                           Click(d, "OKBitBtn");
                       }),
              mrOk);
    EXPECT_EQ(requests.sent, std::vector<std::string>{"rate 77 " + std::to_string(1.2050)});

    LoadBalances({"10000"});
    EXPECT_DOUBLE_EQ(RequotedOrderLots(*Waiting("R")), 1.5); // 150,000 units of lot size 100,000
    requests.sent.clear();
    EXPECT_EQ(RunModal([&] { return ShowPlaceOrderDialog(Waiting("R")); },
                       [](QDialog* d) { Click(d, "OKBitBtn"); }),
              mrOk);
    EXPECT_EQ(requests.sent, std::vector<std::string>{"delete 77"});
}

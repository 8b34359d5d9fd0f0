#include "market/AccountsFixture.h"

#include "grids/ui/OrderListFrame.h"
#include "grids/ui/OrderListWindow.h"
#include "market/OrderListContainer.h"
#include "support/DialogTestKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class OrderListGridFrame : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + "</accounts>");
        // Six orders of four shown condition types, and a stop attached to the first.
        int n = 1;
        for (const char* type : {"ES", "EL", "R", "M", "ES", "R", "S"}) {
            auto o = std::make_shared<TOrderListModel>();
            o->SetOrderId(std::to_string(n));
            o->SetOrderNumber("N" + std::to_string(n++));
            o->SetCondType(type);
            o->SetAccountId("1001");
            o->SetCcy1("EUR");
            o->SetCcy2("USD");
            o->SetSide(TTradeSide::Buy);
            o->SetLots(1);
            o->SetDuration("0");
            o->SetRateText("1.2100");
            OrderListContainer().Add(o);
        }
        window.resize(900, 260);
        window.show();
        QCoreApplication::sendPostedEvents();
        window.Frame()->RefreshNow();
    }
    void TearDown() override {
        window.hide();
        OrderListContainer().Clear();
        AccountsTest::TearDown();
    }
    int RowOfType(const char* type) {
        TOrderListRows& rows = *window.Frame()->Orders();
        for (int row = 0; row < rows.RowCount(); ++row)
            if (rows.Order(rows.SourceRow(row))->CondType() == type)
                return row;
        return -1;
    }
    std::vector<bool> MenuFor(const char* type) {
        TOrderListFrame& f = *window.Frame();
        f.VST()->setCurrentIndex(f.Orders()->index(RowOfType(type), 0));
        f.UpdatePopupMenu();
        return {f.PM_PlaceOrder->isEnabled(), f.PM_OrderChange->isEnabled(), f.PM_OrderRemove->isEnabled(),
                f.PM_OrderStop->isEnabled(), f.PM_OrderLimit->isEnabled()};
    }
    TOrderListWindow window;
};

} // namespace

TEST_F(OrderListGridFrame, MenuFollowsTheSelectedOrdersConditionType) {
    EXPECT_EQ(window.Frame()->Orders()->RowCount(), 6);
    EXPECT_EQ(window.WindowClassName(), "TOrderListWindow");
    Shot(&window, "orders-window");
    EXPECT_EQ(MenuFor("R"), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(MenuFor("ES"), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(MenuFor("M"), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(OrderListGridFrame, StopAndLimitRowsShowOnRequestAndTheChoiceIsSaved) {
    TOrderListFrame& f = *window.Frame();
    f.IDM_ShowStopLimitOrders->trigger();
    f.RefreshNow();
    EXPECT_EQ(f.Orders()->RowCount(), 7);
    pugi::xml_document doc;
    pugi::xml_node saved = f.SaveToNode(doc.append_child("w"));
    EXPECT_STREQ(saved.attribute("ShowStopLimitOrders").value(), "1");

    TOrderListWindow other;
    other.LoadPlacement(doc.child("w"));
    other.SetRestoredFromDesktop(true);
    other.show();
    QCoreApplication::sendPostedEvents();
    other.Frame()->RefreshNow();
    EXPECT_TRUE(other.Frame()->ShowStopLimitOrders());
    EXPECT_EQ(other.Frame()->Orders()->RowCount(), 7);
}

#include "market/AccountsFixture.h"

#include "grids/OrderListRules.h"
#include "grids/ui/OrderListRows.h"
#include "market/OrderListContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class OrderListGrid : public AccountsTest {
protected:
    void TearDown() override {
        OrderListContainer().Clear();
        AccountsTest::TearDown();
    }
    static IOrderListModelPtr Add(const std::string& id, const std::string& type, double lots,
                                  const std::string& duration = "0") {
        auto o = std::make_shared<TOrderListModel>();
        o->SetOrderId(id);
        o->SetCondType(type);
        o->SetAccountId("1001");
        o->SetLots(lots);
        o->SetDuration(duration);
        o->SetRateText("1.2000");
        OrderListContainer().Add(o);
        return o;
    }
    std::vector<std::string> Column(const char* field) {
        std::vector<std::string> out;
        for (int row = 0; row < rows.RowCount(); ++row)
            out.push_back(rows.CellText(rows.SourceRow(row), rows.FindColumn(field)));
        return out;
    }
    TOrderListRows rows;
};

} // namespace

TEST_F(OrderListGrid, ShowsEntryAndDealingOrdersAndStopsOnlyOnRequest) {
    LoadAccounts("<accounts>" + AccountXml("1001", "10000") + "</accounts>");
    for (const char* type : {"ES", "EL", "I", "M", "R", "C", "S", "L", "T", "X"})
        Add(std::string("1") + type, type, 1);
    rows.TakeSnapshot(false, false);
    EXPECT_EQ(rows.SnapshotCount(), 6);
    rows.TakeSnapshot(true, false);
    EXPECT_EQ(rows.SnapshotCount(), 8);
    EXPECT_EQ(rows.CellText(0, rows.FindColumn("AcctId")), "N1001");
}

TEST_F(OrderListGrid, CellsAndSortKeys) {
    auto big = Add("10", "ES", 10.0, "0");
    Add("2", "EL", 2.0, "1");
    auto stop = std::make_shared<TOrderListModel>();
    stop->SetRateText("1.2345");
    big->SetStopOrder(stop);
    rows.ResetRows(rows.TakeSnapshot(false, false));
    rows.SortRows(rows.FindColumn("Lot"), Qt::AscendingOrder);
    EXPECT_EQ(Column("Lot"), (std::vector<std::string>{"2.0", "10.0"})); // by value, not text
    EXPECT_EQ(Column("Duration"), (std::vector<std::string>{"DAY", "GTC"}));
    EXPECT_EQ(Column("Stop"), (std::vector<std::string>{"", "1.2345"}));
    EXPECT_EQ(Column("Limit"), (std::vector<std::string>{"", ""}));
    rows.SortRows(rows.FindColumn("Stop"), Qt::AscendingOrder); // no stop sorts first
    EXPECT_EQ(Column("OrderId"), (std::vector<std::string>{"2", "10"}));
    rows.SortRows(rows.FindColumn("OrderId"), Qt::DescendingOrder); // as numbers
    EXPECT_EQ(Column("OrderId"), (std::vector<std::string>{"10", "2"}));
}

TEST(OrderListRules, MenuItemsByConditionType) {
    struct Case {
        const char* type;
        bool place, change, remove, stop, limit;
    };
    for (const Case& c : std::vector<Case>{{"R", true, false, true, false, false},
                                           {"ES", false, true, true, true, true},
                                           {"EL", false, true, true, true, true},
                                           {"M", false, false, true, false, false},
                                           {"S", false, true, true, false, false},
                                           {"I", false, false, true, false, false}}) {
        const TOrderMenuState s = OrderMenuState(true, c.type);
        EXPECT_EQ((std::vector<bool>{s.PlaceOrder, s.Change, s.Remove, s.Stop, s.Limit}),
                  (std::vector<bool>{c.place, c.change, c.remove, c.stop, c.limit}))
            << c.type;
    }
    const TOrderMenuState none = OrderMenuState(false, "");
    EXPECT_FALSE(none.PlaceOrder || none.Change || none.Remove || none.Stop || none.Limit);
    EXPECT_EQ(DurationText("0"), "GTC");
    EXPECT_EQ(DurationText("1"), "DAY");
}

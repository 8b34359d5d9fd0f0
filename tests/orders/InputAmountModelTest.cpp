#include "OrdersFixture.h"

#include "core/GlobalVar.h"
#include "market/AccountContainer.h"

#include <stdexcept>

namespace korvane::test {
namespace {

class InputAmountModelTest : public OrderEntryTest {
protected:
    std::vector<double> Amounts() const {
        std::vector<double> result;
        for (int row = 0; row < model.RowCount(); ++row)
            result.push_back(model.RowHolder(row).amount);
        return result;
    }
    TInputAmountModel model;
};

TEST_F(InputAmountModelTest, AllocatesByDollarEquityCutToFiveDecimals) {
    struct Case {
        std::vector<std::string> balances;
        std::string currency;
        double total;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{"3000", "1000"}, "USD", 1.0, {0.75, 0.25}},
        {{"1", "2"}, "USD", 1.0, {0.33333, 0.66666}},
        {{"500", "500"}, "CHF", 3.0, {1.5, 1.5}}, // no pair with USD: taken as dollars
        {{"0", "0"}, "USD", 1.0, {0, 0}},         // nothing to divide by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balances[0] + "/" + c.balances[1]);
        LoadBalances(c.balances, c.currency);
        model.Reload();
        model.SetPAMMode(true);
        model.AllocatePAM(c.total);
        const auto amounts = Amounts();
        ASSERT_EQ(amounts.size(), c.expected.size());
        for (size_t i = 0; i < amounts.size(); ++i)
            EXPECT_NEAR(amounts[i], c.expected[i], 1e-9);
    }
}

TEST_F(InputAmountModelTest, SortsAmountsAndEquitiesAsNumbersAndAccountsAsText) {
    LoadBalances({"3000", "1000", "20000"});
    model.Reload();
    model.SetAccountAmount("1", 10);
    model.SetAccountAmount("2", 2);
    model.SetAccountAmount("3", 9.5);
    const auto accounts = [this] {
        std::string shown;
        for (int row = 0; row < model.RowCount(); ++row)
            shown += model.CellText(model.SourceRow(row), TInputAmountModel::ColAcctN) + " ";
        return shown;
    };
    model.SortRows(TInputAmountModel::ColAmount, Qt::AscendingOrder);
    EXPECT_EQ(accounts(), "N2 N3 N1 ");
    model.SortRows(TInputAmountModel::ColEquity, Qt::AscendingOrder);
    EXPECT_EQ(accounts(), "N2 N1 N3 ");
    model.SortRows(TInputAmountModel::ColAcctN, Qt::DescendingOrder);
    EXPECT_EQ(accounts(), "N3 N2 N1 ");
    EXPECT_EQ(model.CellText(model.SourceRow(0), TInputAmountModel::ColCheck), "");
}

TEST_F(InputAmountModelTest, ConvertsEquityThroughTheReferenceMid) {
    // EUR/USD 1.2050/1.2052 multiplies, USD/JPY 110.25/110.27 divides.
    EXPECT_NEAR(ConvertToUSD("EUR", 1000), 1205.1, 1e-9);
    EXPECT_NEAR(ConvertToUSD("JPY", 110260), 1000, 1e-9);
    EXPECT_EQ(ConvertToUSD("USD", 42), 42);
    EXPECT_EQ(ConvertToUSD("CHF", 42), 42);
}

TEST_F(InputAmountModelTest, PAMSkipsUncheckedAccountsAndFollowsCheckChanges) {
    LoadBalances({"3000", "1000", "4000"});
    model.Reload();
    model.SetPAMMode(true);
    model.AllocatePAM(1.0);
    ASSERT_TRUE(model.SetRowChecked(2, false));
    EXPECT_EQ(Amounts(), (std::vector<double>{0.75, 0.25, 0}));
    EXPECT_DOUBLE_EQ(model.TotalAmount(), 1.0);
    EXPECT_EQ(model.CountedChecked(), 2);
}

TEST_F(InputAmountModelTest, LastCheckedRowCannotBeUnchecked) {
    LoadBalances({"1000", "1000"});
    model.Reload();
    EXPECT_TRUE(model.SetRowChecked(0, false));
    EXPECT_FALSE(model.SetRowChecked(1, false));
    EXPECT_TRUE(model.RowHolder(1).checked);
    EXPECT_EQ(model.CheckedCount(), 1);
    // Through the view's check box as well.
    EXPECT_FALSE(
        model.setData(model.index(1, TInputAmountModel::ColCheck), Qt::Unchecked, Qt::CheckStateRole));
}

TEST_F(InputAmountModelTest, TotalsWeighByAccountRatio) {
    LoadBalances({"1000", "1000"});
    AccountContainer().Items(1).Ratio = 10;
    model.Reload();
    int fired = 0;
    model.OnTotalsChanged = [&] { ++fired; };
    model.SetAllAmounts(0.5);
    model.RecalcTotals();
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(model.TotalAmount(), 1.0);
    EXPECT_DOUBLE_EQ(model.WeightedAmount(), 5.5);
    EXPECT_DOUBLE_EQ(model.MaxCheckedAmount(), 0.5);
}

TEST_F(InputAmountModelTest, DealerModeListsOnlyMarkedAccounts) {
    LoadBalances({"1000", "2000", "3000"});
    AccountContainer().Items(1).SetSelected(false);
    DealerMode = true;
    model.SetForceHedge(true);
    model.Reload();
    ASSERT_EQ(model.RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(model.RowHolder(row).checked);
        EXPECT_FALSE(model.RowHolder(row).hedge);
    }
    EXPECT_EQ(model.MinLotDecimals(), 100);
}

TEST_F(InputAmountModelTest, ReloadCorrectsBadTraderAmountAndHedgesOnlyWhereAllowed) {
    LoadBalances({"1000", "2000", "3000"});
    auto& accounts = AccountContainer();
    accounts.Items(0).TR = "abc";
    accounts.Items(1).HedgingAllowed = false;
    accounts.Items(2).SetSelected(false);
    model.SetForceHedge(true);
    model.Reload();
    EXPECT_EQ(model.RowHolder(0).amount, 1.0);
    EXPECT_EQ(accounts.Items(0).TR, Dec("1.0"));
    EXPECT_TRUE(model.RowHolder(0).hedge);
    EXPECT_FALSE(model.RowHolder(1).hedge); // not allowed
    EXPECT_FALSE(model.RowHolder(2).hedge); // not checked
    EXPECT_EQ(model.MinLotDecimals(), 1);

    model.HedgeAll();
    EXPECT_FALSE(model.RowHolder(1).hedge);
    model.ToggleRowHedge(1);
    EXPECT_TRUE(model.RowHolder(1).hedge);
}

TEST_F(InputAmountModelTest, TypedAmountMustBeANumberWithinTheAccountsDecimals) {
    LoadBalances({"1000"});
    model.Reload();
    struct Case {
        const char* text;
        bool valid;
        double amount;
    };
    const Case cases[] = {
        {"2.5", true, 2.5}, {"3,5", true, 3.5}, {"abc", false, 3.5}, {"0.15", false, 3.5}, {"", false, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(model.SetRowAmountText(0, c.text), c.valid);
        EXPECT_DOUBLE_EQ(model.RowHolder(0).amount, c.amount);
    }
    EXPECT_DOUBLE_EQ(model.TotalAmount(), 3.5);
}

TEST_F(InputAmountModelTest, PopupSelectionsAndHolderBounds) {
    LoadBalances({"1000", "2000"});
    AccountContainer().Items(0).SetSelected(false);
    model.Reload();
    model.SelectAll();
    EXPECT_EQ(model.CountedChecked(), 2);
    model.DefaultSelection();
    EXPECT_FALSE(model.RowHolder(0).checked);
    EXPECT_TRUE(model.RowHolder(1).checked);
    EXPECT_EQ(model.CountedChecked(), 1);

    model.SetAccountAmount("99", 5); // no row: nothing written
    EXPECT_EQ(model.FindHolder("99"), nullptr);
    try {
        model.GetHolder(2);
        FAIL() << "no error past the end";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Account selection frame. Holder index out of bounds");
    }
}

TEST_F(InputAmountModelTest, AccountChangeReallocatesInPAMMode) {
    LoadBalances({"3000", "1000"});
    model.RegisterAccountsListener();
    model.Reload();
    model.SetPAMMode(true);
    model.AllocatePAM(1.0);
    AccountContainer().Items(1).Equity = 3000;
    AccountContainer().NotifyChanged(0);
    EXPECT_EQ(Amounts(), (std::vector<double>{0.5, 0.5}));

    model.SetPAMMode(false);
    EXPECT_EQ(Amounts(), (std::vector<double>{1.0, 1.0})); // the default trader amounts again
}

} // namespace
} // namespace korvane::test

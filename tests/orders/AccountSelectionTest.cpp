#include "OrdersFixture.h"

#include "market/AccountContainer.h"
#include "orders/AccountSelection.h"

namespace korvane::test {
namespace {

using AccountSelectionTest = OrderEntryTest;

TEST_F(AccountSelectionTest, ItemTextShowsTheDefaultAmount) {
    LoadBalances({"1000"});
    auto& account = AccountContainer().Items(0);
    account.TR = "2.5";
    EXPECT_EQ(AccountSelectItemText(account), "N1: 2.5 lot(s)");
    account.TR.clear();
    EXPECT_EQ(AccountSelectItemText(account), "N1 TR volume");
}

TEST_F(AccountSelectionTest, EmptySelectionChangesNoMark) {
    LoadBalances({"1000", "2000"});
    CodeLog log;
    AccountContainer().Waiters().AddWaiter(&log);
    EXPECT_EQ(ApplyAccountSelection({}), TAccountSelectionResult::NothingSelected);
    EXPECT_TRUE(AccountContainer().Items(0).Selected());
    EXPECT_TRUE(AccountContainer().Items(1).Selected());
    EXPECT_TRUE(log.codes.empty());
    AccountContainer().Waiters().RemoveWaiter(&log);
}

TEST_F(AccountSelectionTest, AppliedMarksDriveTheGridsDefaultSelection) {
    LoadBalances({"1000", "2000", "3000"});
    CodeLog log;
    AccountContainer().Waiters().AddWaiter(&log);
    EXPECT_EQ(ApplyAccountSelection({"2", "404"}), TAccountSelectionResult::Applied);
    AccountContainer().Waiters().RemoveWaiter(&log);
    EXPECT_EQ(log.codes, std::vector<int32_t>{0xFFFF});

    TInputAmountModel model;
    model.Reload();
    model.SelectAll();
    model.DefaultSelection();
    const auto checked = model.CheckedHolders();
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0]->account->acct_id, "2");
}

} // namespace
} // namespace korvane::test

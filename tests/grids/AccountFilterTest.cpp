/*
 * Checks the three helpers that let other grids follow the accounts marked in the accounts grid:
 * the joined account numbers, the caption built from them and the per-row filter. Three accounts
 * are loaded from XML and the second is unmarked, so the marked set is D1 and D3 until the last
 * lines.
 */
#include "grids/AccountFilter.h"
#include "market/AccountContainer.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(AccountFilter, CaptionAndRowsFollowTheMarkedAccounts) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<accounts>
        <account acct_id="1" acct_n="D1" balance="100" owner_name="a" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>
        <account acct_id="2" acct_n="D2" balance="100" owner_name="a" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>
        <account acct_id="3" acct_n="D3" balance="100" owner_name="a" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>
    </accounts>)"));
    TAccountContainer accounts;
    accounts.OpenFromXML(doc.child("accounts"));
    ASSERT_EQ(accounts.Count(), 3);
    accounts.Items(1).SetSelected(false);

    EXPECT_EQ(MarkedAccountNumbers(accounts), "D1, D3");
    EXPECT_EQ(AccountFilterCaption(accounts, true, "Positions of %accounts%", "All positions"),
              "Positions of D1, D3");
    EXPECT_EQ(AccountFilterCaption(accounts, false, "Positions of %accounts%", "All positions"),
              "All positions");

    struct Case {
        const char* acctId;
        bool onlyMarked;
        bool shown;
    };
    // Rows are hidden only while the filter is on: then id 2, unmarked, and id 9, unknown to the
    // container, are dropped, while with the filter off both show.
    const Case cases[] = {
        {"1", true, true}, {"2", true, false}, {"9", true, false}, {"2", false, true}, {"9", false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(AccountRowShown(accounts, c.acctId, c.onlyMarked), c.shown) << c.acctId << c.onlyMarked;

    // With nothing marked the joined list is an empty string.
    for (int i = 0; i < accounts.Count(); ++i)
        accounts.Items(i).SetSelected(false);
    EXPECT_EQ(MarkedAccountNumbers(accounts), "");
}

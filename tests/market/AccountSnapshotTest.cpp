// Users, accounts and trades of the simulated server's snapshot, read in the receiver's order.
#include "AccountsFixture.h"
#include "server/ServerTestSupport.h"
#include "server/TradingSession.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr const char* Scenario = R"(<scenario><snapshot>
  <accounts>
    <account acct_id="5001" acct_n="D5001" balance="100000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="250" base_currency="USD" status="0" type="0"/>
    <account acct_id="5002" acct_n="D5002" balance="20000" owner_name="Desk" owner_id="1" trader_name="desk" used_mrgn="0" base_currency="USD" status="0" type="0"/>
    <account acct_id="5003" acct_n="D5003" balance="1" owner_name="Closed" owner_id="1001" trader_name="demo" used_mrgn="0" base_currency="USD" status="0" type="3"/>
  </accounts>
  <trades>
    <trade trade_id="71" trade_n="71" acct_id="5001" ccy1="EUR" ccy2="USD" amount="200000" sb="B" open_rate="1.3600" open_time="1772618400250" comm="10" interest="0.5"/>
    <trade trade_id="72" trade_n="72" acct_id="5001" ccy1="USD" ccy2="JPY" amount="100000" sb="S" open_rate="117.00" open_time="1772618400250" comm="0" interest="0"/>
  </trades>
</snapshot></scenario>)";

class AccountSnapshot : public AccountsTest {};

} // namespace

TEST_F(AccountSnapshot, ServerSnapshotFillsAndValuesAccountsAndTrades) {
    SetInternetConnectedForTests(true);
    TDemoServer server(TDemoServer::Options{Scenario});
    TTradingSession session;
    session.SetUserName("demo");
    session.SetPassword("demo");
    TKOCommandResultPtr snapshot;
    session.SetInitialDataHandler([&](const TKOCommandResultPtr& result) { snapshot = result; });
    ASSERT_EQ(session.GetInterfaceData(server.InterfaceUrl()), 200);
    ASSERT_EQ(session.Login(), LoginResult::Succeeded);
    session.RequestInitialData(0);
    ASSERT_TRUE(PumpUntil([&] { return snapshot != nullptr; }));
    ASSERT_EQ(snapshot->Status, crsSucceeded) << snapshot->ErrorText;

    const pugi::xml_node all = snapshot->Document.document_element();
    UsersContainer().OpenFromXML(all.child("users"));
    SettingsContainer().Clear();
    SettingsContainer().OpenFromXML(all.child("settings"));
    InstrumentContainer().Clear();
    InstrumentContainer().OpenFromXML(all.child("pairs"));
    AccountContainer().Clear();
    AccountContainer().OpenFromXML(all.child("accounts"));
    DealingRatesContainer().OpenFromPairXML(all.child("pairs"));
    CurrencyReferenceRatesContainer().OpenFromXML(all.child("pairs"));
    OpenPositionContainer().OpenFromXML(all.child("trades"));
    AccountContainer().Recalculate();

    // The desk's own account (type 0 of the user's market maker) and the type 3 one are hidden.
    ASSERT_EQ(AccountContainer().Count(), 1);
    EXPECT_TRUE(AccountContainer().Loaded());
    EXPECT_EQ(AccountsCurrency(), "USD");
    ASSERT_EQ(OpenPositionContainer().Count(), 2);

    const TDealingRatesModel& eur = *DealingRatesContainer().FindByCurrencies("EUR", "USD");
    const TOpenPositionModel& buy = *OpenPositionContainer().FindById("71");
    EXPECT_EQ(buy.CloseRate, eur.SellShown.Text());
    EXPECT_DOUBLE_EQ(buy.Lots, 2);
    EXPECT_NEAR(buy.GrossPL, (eur.SellRate - 1.36) * 200000, 1e-6);
    EXPECT_NEAR(buy.NetPL, buy.GrossPL - 10 + 0.5, 1e-6);

    const TDealingRatesModel& jpy = *DealingRatesContainer().FindByCurrencies("USD", "JPY");
    const TOpenPositionModel& sell = *OpenPositionContainer().FindById("72");
    EXPECT_NEAR(sell.PipPL, (117.0 - jpy.BuyRate) / 0.01, 1e-6);
    // A yen profit reaches the dollar account at 1 / the ask of USD/JPY (the bid of JPY/USD).
    ASSERT_GT(117.0, jpy.BuyRate);
    EXPECT_NEAR(sell.GrossPL, (117.0 - jpy.BuyRate) * 100000 / jpy.BuyRate, 1e-6);

    const TAccountModel& account = AccountContainer().Items(0);
    EXPECT_EQ(account.acct_id, "5001");
    EXPECT_DOUBLE_EQ(account.LotsTotal, 3);
    EXPECT_NEAR(account.Equity, 100000 + buy.GrossPL + sell.GrossPL, 1e-6);
    EXPECT_NEAR(account.UsableMargin, account.Equity - 250, 1e-6);

    session.Logout();
    DrainMainThreadQueue();
    SetInternetConnectedForTests(std::nullopt);
}

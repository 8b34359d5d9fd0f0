#include "AccountsFixture.h"
#include "core/GlobalVar.h"
#include "market/AccountCalculations.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

TAccountModel& Account(const std::string& id) {
    TAccountModel* account = AccountContainer().FindAccountById(id);
    if (!account)
        throw std::runtime_error("no account " + id);
    return *account;
}

std::vector<std::string> AccountIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < AccountContainer().Count(); ++i)
        ids.push_back(AccountContainer().Items(i).acct_id);
    return ids;
}

std::string StorePath() {
    return ProgramFolder() + "AccountsTr.xml";
}

} // namespace

TEST_F(AccountsTest, RequiredMarginIsTieredAndScaledByTheRatio) {
    LoadSettings(
        R"(<settings><setting name="ACCOUNT_RATIO" type="0" system_id="2" value="2,0"/></settings>)");
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + AccountXml("2", "1000") + "</accounts>");
    ASSERT_DOUBLE_EQ(Account("2").Ratio, 2);
    const struct {
        double lots, margin;
    } cases[] = {{1, 250}, {3, 750}, {10, 4250}, {50, 44250}, {51, 46750}, {0.5, 125}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CalcRequiredMargin(Account("1"), 1, 'B', c.lots), c.margin) << c.lots;
        EXPECT_DOUBLE_EQ(CalcRequiredMargin(Account("2"), 1, 'S', c.lots), 2 * c.margin) << c.lots;
    }
    // An instrument the instrument list does not know adds nothing.
    EXPECT_DOUBLE_EQ(CalcRequiredMargin(Account("1"), 99, 'B', 5), 0);
}

TEST_F(AccountsTest, RequiredMarginCountsTheLargerSideOfHedgedLots) {
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + "</accounts>");
    LoadTrades("<trades>" + TradeXml({.id = "b", .amount = "200000"}) +
               TradeXml({.id = "s", .side = "S", .amount = "200000"}) +
               TradeXml({.id = "g", .amount = "100000", .openRate = "1.5", .ccy1 = "GBP"}) + "</trades>");
    EXPECT_DOUBLE_EQ(LargerSideLots(1, Account("1"), 1, 'B', 1), 3);
    // 3 lots of EUR/USD and 1 of GBP/USD: 3 × 250 + 1 × 500.
    EXPECT_DOUBLE_EQ(CalcRequiredMargin(Account("1"), 1, 'B', 1), 1250);
    EXPECT_DOUBLE_EQ(CalcRequiredMargin(Account("1"), 1, 'S', 1), 1250);
    EXPECT_TRUE(HasPositionInInstrument(Account("1"), 3));
    EXPECT_FALSE(HasPositionInInstrument(Account("1"), 2));
}

TEST_F(AccountsTest, HiddenTypesAreNotListed) {
    pugi::xml_document users;
    ASSERT_TRUE(users.load_string(R"(<users><user login="t" market_maker_id="77" user_id="5"/></users>)"));
    UsersContainer().OpenFromXML(users.document_element());
    LoadAccounts("<accounts>" + AccountXml("a", "1", "USD", R"(type="3")") +
                 AccountXml("b", "1", "USD", R"(type="4")") +
                 AccountXml("c", "1", "USD", R"(owner_id="77")") +
                 AccountXml("d", "1", "USD", R"(owner_id="78")") +
                 AccountXml("e", "1", "USD", R"(type="1" owner_id="77")") + "</accounts>");
    EXPECT_EQ(AccountIds(), (std::vector<std::string>{"d", "e"}));

    UsersContainer().Clear(); // without a user, type 0 accounts are listed
    LoadAccounts("<accounts>" + AccountXml("c", "1", "USD", R"(owner_id="77")") + "</accounts>");
    EXPECT_EQ(AccountIds(), (std::vector<std::string>{"c"}));
}

TEST_F(AccountsTest, EquityAndUsableMarginFollowTheOpenPositions) {
    const std::string hedging = R"(<setting name="ACCOUNT_HEDGING" type="1" system_id="x" value="0"/>
                                   <setting name="ACCOUNT_HEDGING" type="0" system_id="2" value="1"/>)";
    LoadSettings("<settings>" + hedging + "</settings>");
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + AccountXml("2", "1000,0") + "</accounts>");
    Account("1").used_mrgn = "300";
    // A buy of 100000 at 1.2030 gains 200 at the bid 1.2050; commission 5, interest -2.
    LoadTrades("<trades>" + TradeXml({.id = "1", .account = "1", .openRate = "1.2030", .interest = "-2"}) +
               "</trades>");
    AccountContainer().Recalculate();

    const TAccountModel& account = Account("1");
    EXPECT_NEAR(account.NetPLTotal, 193, 1e-7);
    EXPECT_NEAR(account.Equity, 1200, 1e-7);
    EXPECT_NEAR(account.UsableMargin, 900, 1e-7);
    EXPECT_EQ(account.EquityText, Dec("1200.00"));
    EXPECT_EQ(account.CommissionText, Dec("-5.00"));
    EXPECT_EQ(account.InterestText, Dec("-2.00"));
    EXPECT_EQ(account.LotsText, Dec("1.0"));
    EXPECT_FALSE(account.HedgingAllowed);
    EXPECT_TRUE(account.CloseAnyPositionAllowed);
    EXPECT_TRUE(Account("2").HedgingAllowed);
    EXPECT_NEAR(Account("2").Equity, 1000, 1e-7);

    // With the balance as the cap, the smaller of balance and equity is usable.
    LoadSettings(
        "<settings>" + hedging +
        R"(<setting name="ACCOUNT_USABLE_MARGIN_CALC" type="0" system_id="1" value="1"/></settings>)");
    AccountContainer().Recalculate();
    EXPECT_NEAR(account.UsableBase, 1000, 1e-7);
    EXPECT_NEAR(account.UsableMargin, 700, 1e-7);
}

TEST_F(AccountsTest, ABadAccountIsReportedAndTheOthersStillCount) {
    LoadAccounts("<accounts><account acct_id=\"x\" acct_n=\"X\"/>" + AccountXml("1", "1000") +
                 AccountXml("2", "lots") + "</accounts>");
    EXPECT_TRUE(AccountContainer().ErrorFlag());
    EXPECT_FALSE(AccountContainer().Loaded());
    ASSERT_EQ(activity->lines.size(), 1u);
    EXPECT_EQ(activity->lines[0], "Account container error: Not find balance attribute");
    EXPECT_EQ(AccountIds(), (std::vector<std::string>{"x", "1", "2"})); // the partly read one is kept
    EXPECT_EQ(Account("1").EquityText, Dec("1000.00"));
    EXPECT_EQ(Account("2").EquityText, "");

    LoadAccounts("<accounts>" + AccountXml("1", "1000") + "</accounts>");
    EXPECT_TRUE(AccountContainer().Loaded());
}

TEST_F(AccountsTest, AccountsCurrencyIsTheSharedBaseCurrencyOrTheDefault) {
    LoadSettings(R"(<settings><setting name="DEFAULT_CURRENCY" value="GBP"/></settings>)");
    LoadAccounts("<accounts>" + AccountXml("1", "1", "USD") + AccountXml("2", "1", "EUR") + "</accounts>");
    EXPECT_EQ(AccountsCurrency(), "GBP");
    EXPECT_EQ(SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value, "GBP");

    SettingsContainer().Clear();
    LoadAccounts("<accounts>" + AccountXml("1", "1", "USD") + AccountXml("2", "1", "USD") + "</accounts>");
    EXPECT_EQ(AccountsCurrency(), "USD");
    EXPECT_EQ(SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value, "USD");
}

TEST_F(AccountsTest, GroupStoreKeepsMarksTrAndGroupsBetweenRuns) {
    std::filesystem::remove(StorePath());
    CreateAccountTRGroupContainer();
    LoadAccounts("<accounts>" + AccountXml("1", "1") + AccountXml("2", "1") + "</accounts>");
    EXPECT_EQ(Account("1").TR, "1");
    EXPECT_EQ(Account("1").Group, "1");
    EXPECT_TRUE(Account("1").Selected());
    Account("2").TR = "2.5";
    Account("2").Group = "majors";
    Account("2").SetSelected(false);
    FreeAccountTRGroupContainer();

    const std::string saved = ReadFile(StorePath());
    EXPECT_NE(saved.find("<Accounts MagicCode=\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"(<account id="2" TR="2.5" Group="majors" Checked="False")"), std::string::npos)
        << saved;

    CreateAccountTRGroupContainer();
    LoadAccounts("<accounts>" + AccountXml("1", "1") + AccountXml("2", "1") + "</accounts>");
    EXPECT_EQ(Account("2").TR, Dec("2.5"));
    EXPECT_EQ(Account("2").Group, "majors");
    EXPECT_FALSE(Account("2").Selected());
    EXPECT_TRUE(Account("1").Selected());
}

TEST_F(AccountsTest, WithNoAccountMarkedAllAreSelectedAndDealerModeSelectsNone) {
    WriteFile(StorePath(), R"(<Accounts MagicCode="1"><account id="1" TR="x" Group="" Checked="False"/>
                              <account id="2" TR="3,5" Group="g" Checked="0"/>
                              <account id="3" Checked="no"/></Accounts>)");
    CreateAccountTRGroupContainer();
    EXPECT_STREQ(AccountTRGroupContainer()->Root().child("account").attribute("TR").as_string(), "1.0");
    LoadAccounts("<accounts>" + AccountXml("1", "1") + AccountXml("2", "1") + "</accounts>");
    EXPECT_TRUE(Account("1").Selected());
    EXPECT_TRUE(Account("2").Selected());
    EXPECT_TRUE(AccountTRGroupContainer()->GetChecked("3")); // an unreadable mark reads as selected
    EXPECT_EQ(Account("2").TR, Dec("3.5"));
    EXPECT_STREQ(AccountTRGroupContainer()->Root().child("account").attribute("Checked").as_string(), "True");

    DealerMode = true;
    LoadAccounts("<accounts>" + AccountXml("1", "1") + AccountXml("2", "1") + "</accounts>");
    EXPECT_FALSE(Account("1").Selected());
    EXPECT_FALSE(Account("2").Selected());
}

TEST_F(AccountsTest, AnUnreadableGroupFileIsMovedAsideAndReplaced) {
    WriteFile(StorePath(), "<Accounts><account id=");
    CreateAccountTRGroupContainer();
    LoadAccounts("<accounts>" + AccountXml("1", "1") + "</accounts>");
    FreeAccountTRGroupContainer();
    EXPECT_EQ(ReadFile(StorePath() + ".unreadable"), "<Accounts><account id=");
    EXPECT_NE(ReadFile(StorePath()).find(R"(<account id="1" TR="1" Group="" Checked="True")"),
              std::string::npos);
}

TEST_F(AccountsTest, MarginCallRateOfALongPosition) {
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + AccountXml("2", "1000") + "</accounts>");
    EXPECT_EQ(MarginCallRateText(Account("1"), 1), "N/A");
    // Opened at the bid, so the gross P/L is 0 and the usable margin stays 1000.
    LoadTrades("<trades>" + TradeXml({.id = "L", .openRate = "1.2050", .comm = "0"}) +
               TradeXml({.id = "S", .account = "2", .side = "S", .openRate = "1.2052", .comm = "0"}) +
               "</trades>");
    AccountContainer().Recalculate();
    EXPECT_EQ(MarginCallRateText(Account("1"), 1), Dec("1.1950"));
    EXPECT_EQ(MarginCallRateText(Account("2"), 1), Dec("1.2152"));
    EXPECT_EQ(MarginCallRateText(Account("1"), 3), "N/A");
}

TEST_F(AccountsTest, ConversionFactorsAndLotSizeDecimals) {
    const struct {
        const char *from, *to;
        bool sellSide;
        double factor;
    } factors[] = {{"EUR", "EUR", false, 1},
                   {"EUR", "USD", false, 1.2052},
                   {"EUR", "USD", true, 1.2050},
                   {"USD", "EUR", false, 1 / 1.2050},
                   {"EUR", "JPY", true, 1.2050 * 110.25},
                   {"EUR", "CHF", true, 0}};
    for (const auto& f : factors)
        EXPECT_NEAR(CurrencyConversionFactor(f.from, f.to, f.sellSide), f.factor, 1e-9) << f.from << f.to;

    LoadAccounts("<accounts>" + AccountXml("1", "1") + "</accounts>");
    const struct {
        const char* minLotSize;
        double amount;
        bool fits;
    } lots[] = {{"", 2, true}, {"", 1.5, true}, {"", 1.25, false}, {"2", 1.25, true}, {"2", 1.125, false}};
    for (const auto& l : lots) {
        LoadSettings(std::string("<settings>") +
                     (*l.minLotSize
                          ? R"(<setting name="ACCOUNT_MIN_LOT_SIZE" type="0" system_id="1" value=")" +
                                std::string(l.minLotSize) + "\"/>"
                          : "") +
                     "</settings>");
        EXPECT_EQ(AmountFitsMinLotSize(Account("1"), l.amount), l.fits) << l.minLotSize << " " << l.amount;
    }
}

TEST_F(AccountsTest, OfflineAccountReplacesEveryAccount) {
    LoadAccounts("<accounts>" + AccountXml("1", "1") + "</accounts>");
    LoadOfflineAccount();
    ASSERT_EQ(AccountIds(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Account("0").acct_n, "OffLine");
    EXPECT_EQ(Account("0").EquityText, Dec("1000000.00"));
    EXPECT_EQ(AccountsCurrency(), "USD");
}

// Message batches from the simulated server applied through the real session and poll.
#include "DemoSessionFixture.h"
#include "market/CurrencyReferenceRatesContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST_F(DemoSessionTest, PolledBatchesMoveQuotesAndOpenTrades) {
    LogIn("<scenario><batch poll='2'>"
          "<trade act='U' trade_id='77' trade_n='77' acct_id='5001' ccy1='EUR' ccy2='USD' amount='100000' "
          "sb='B' "
          "open_rate='1.2' open_time='1772618400250' comm='5' interest='0'/>"
          "<account act='U' acct_id='5001' balance='99000'/></batch></scenario>");
    TCurrencyReferenceRatesModel& record = *CurrencyReferenceRatesContainer().FindByInstrumentId(1);
    record.TimeText = "none";
    Poll();
    EXPECT_NE(record.TimeText, "none"); // every poll carries a quote per pair
    EXPECT_EQ(OpenPositionContainer().FindById("77"), nullptr);

    Poll();
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("77");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->AccountNumber, "D5001"); // recalculated after the batch
    EXPECT_EQ(AccountContainer().FindAccountById("5001")->balance, "99000");
    EXPECT_EQ(activity->lines, (std::vector<std::string>{"New position EUR/USD Price: " + Dec("1.2000") +
                                                         " id: 77 Lot: " + Dec("1.0")}));
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"positioncreated"}));
    EXPECT_EQ(ServerMsgContainer().LastId(), 1000 + 4 + 4 + 2);
}

TEST_F(DemoSessionTest, ANewPositionInABatchSoundsTheShippedPositionCreated) {
    // The sound set a new program folder gets, instead of the fixture's own table.
    std::filesystem::remove_all(ProgramHome() + "sounds");
    SeedProgramFolder(ShippedDefaultsFolder(), ProgramHome());
    WavPlayer().LoadTable();
    LogIn("<scenario><batch poll='1'>"
          "<trade act='U' trade_id='78' trade_n='78' acct_id='5002' ccy1='EUR' ccy2='USD' amount='200000' "
          "sb='S' open_rate='1.3709' open_time='1772618400250' comm='5' interest='0'/></batch></scenario>");
    Poll();
    ASSERT_NE(OpenPositionContainer().FindById("78"), nullptr);
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"positioncreated"}));
}

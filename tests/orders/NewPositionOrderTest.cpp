#include "OrdersFixture.h"

#include "core/Dictionary.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "orders/NewPositionOrder.h"

namespace korvane::test {
namespace {

using NewPositionOrderTest = OrderEntryTest;

const char* kRate = "You must enter number in rate field!";
const char* kVolume = "You must enter number in Volume field!";
const char* kRange = "You must enter number in \"Trader Rate\" field!";
const char* kAccounts = "You must select one or more accounts!";
const char* kMaxLots =
    "Any trades placed for 200 lots or more must be executed via telephone through the dealing desk.";

TEST_F(NewPositionOrderTest, ChecksRunInOrderAndOnlySomeStopTheOthers) {
    struct Case {
        TProposalInput input;
        bool stop, refused;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {{"1.2345", "0", 1.0, 1, 1.0}, false, false, {}},
        {{"abc", "0", 1.0, 1, 1.0}, true, true, {kRate}},
        {{"-1", "0", 1.0, 1, 1.0}, true, true, {kRate}},
        {{"1.2345", "0", 0, 1, 0}, true, true, {kVolume}},
        {{"1.2345", "", 1.0, 0, 1.0}, true, true, {kRange, kAccounts}},
        {{"1.2345", "x", 200, 1, 200}, false, true, {kRange, kMaxLots}},
        {{"1.2345", "0", 200, 1, 200}, false, true, {kMaxLots}},
        {{"1.2345", "0", 199.9, 1, 199.9}, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.RateText + " " + c.input.RangeText + " " +
                     std::to_string(c.input.MaxCheckedAmount));
        const auto result = ValidateProposal(c.input);
        EXPECT_EQ(result.Stop, c.stop);
        EXPECT_EQ(result.Refused, c.refused);
        EXPECT_EQ(result.Messages, c.messages);
    }
    const auto good = ValidateProposal({"1,2345", "42", 1.0, 1, 1.0});
    EXPECT_DOUBLE_EQ(good.OrderRate, 1.2345);
    EXPECT_EQ(good.TraderRange, 42);
}

// A buy of one lot of 100,000 EUR/USD.
TConfirmationInput Confirmation(std::vector<std::string> accounts, double rate, const std::string& rateText) {
    TConfirmationInput input;
    input.AccountNumbers = std::move(accounts);
    input.LotSize = 100000;
    input.WeightedAmount = 1.0;
    input.Cur1 = "EUR";
    input.Cur2 = "USD";
    input.OrderRate = rate;
    input.RateText = rateText;
    return input;
}

TEST_F(NewPositionOrderTest, ConfirmationTextOfABuyAndASell) {
    TConfirmationInput input = Confirmation({"1001"}, 1.2345, "1.2345");
    EXPECT_EQ(BuildConfirmationText(input),
              "On account 1001 are placing  Market order to buy 100000EUR(sell " + Dec("123450.00") +
                  " USD) at 1.2345");
    input.AccountNumbers = {"1001", "1002"};
    input.Sell = true;
    input.WeightedAmount = 2.5;
    EXPECT_EQ(BuildConfirmationText(input),
              "On account 1001, 1002 are placing  Market order to sell 250000EUR(buy " + Dec("308625.00") +
                  " USD) at 1.2345");
}

TEST_F(NewPositionOrderTest, ConfirmationDropsTheFirstHedgeVariable) {
    Dictionary().AddTerm(9001, "OrdersRequestmsgConfirmMsgBuy", "%HEDGE%%OrderType% %hedge%at %rate%");
    const TConfirmationInput input = Confirmation({"1"}, 1.5, "1.5");
    EXPECT_EQ(BuildConfirmationText(input), "Market %Unknown var-hedge%at 1.5");
}

TEST_F(NewPositionOrderTest, PAMChecksOfMinimumLotAndMismatch) {
    LoadBalances({"1000", "2000"});
    TInputAmountModel model;
    model.Reload();
    model.SetPAMMode(true);
    model.AllocatePAM(0.1); // 0.03333 and 0.06666: below the one-decimal minimum lot
    const std::string message = PAMMinimumLotMessage(model.CheckedHolders());
    EXPECT_EQ(message, "Operation aborted! Not all orders meet the minimum lot size requirement.\r\n\r\n"
                       "Minimum allowed amount for account \"N1\" is " +
                           Dec("0.1") + ", requested = " + Dec("0.03333") +
                           "\r\n"
                           "Minimum allowed amount for account \"N2\" is " +
                           Dec("0.1") + ", requested = " + Dec("0.06666") + "\r\n\r\nPlease try again.");
    model.AllocatePAM(3.0);
    EXPECT_EQ(PAMMinimumLotMessage(model.CheckedHolders()), "");

    EXPECT_TRUE(PAMTotalDiffers(0.33333 + 0.66666, 1.0));
    EXPECT_FALSE(PAMTotalDiffers(0.1 + 0.2, 0.3));
    EXPECT_EQ(
        PAMMismatchQuestion(0.99999, 1.0),
        "PAM calculated total amount for selected accounts (0.99999 lots) does not match amount entered "
        "(1.0).\r\nWhould you like to place these orders anyway?");
}

TEST_F(NewPositionOrderTest, TotalsLineNeedsAReferenceRecord) {
    const auto* record = CurrencyReferenceRatesContainer().FindByCurrencies("EUR", "USD");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(TotalsLineText(1.5, 2.5, record), Dec("1.5") + "/" + Dec("250000.00") + " EUR");
    EXPECT_EQ(TotalsLineText(1.5, 2.5, nullptr), "");
    EXPECT_EQ(TopLineText(false, "EUR", "USD"), "You will be Buying EUR / Selling USD");
    EXPECT_EQ(TopLineText(true, "EUR", "USD"), "You will be Selling EUR /Buying USD");
}

} // namespace
} // namespace korvane::test

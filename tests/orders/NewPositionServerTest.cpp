// The new-position dialog against the simulated server: one confirmed market order reaches the
// server once with its parameters, and the new trade comes back in a later batch.
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include "core/MessageBox.h"
#include "core/ui/MessageWindows.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "orders/ui/InputAmountModel.h"
#include "orders/ui/Proposal_Win.h"

#include <QLineEdit>

namespace korvane::test {
namespace {

class NewPositionServerTest : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        AccountAmountHolders().clear();
        DemoSessionTest::TearDown();
    }
    // Runs `open` and confirms whatever the dialog asks; the confirmation text comes back.
    std::string ConfirmAndOk(const std::function<int()>& open, const std::function<void(QDialog*)>& fill,
                             int& result) {
        std::string confirmation;
        result = RunModal(open, [&](QDialog* d) {
            fill(d);
            QTimer::singleShot(20, [&] {
                if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget())) {
                    confirmation = w->Text().toStdString();
                    Click(w, "OkBitBtn");
                }
            });
            Click(d, "ButtonOK");
        });
        return confirmation;
    }
    std::vector<std::string> boxes;
};

TEST_F(NewPositionServerTest, ConfirmedBuyPlacesOneOrderAndTheTradeArrives) {
    LogIn();
    AccountContainer().FindAccountById("5002")->SetSelected(false);
    const int tradesBefore = OpenPositionContainer().Count();

    TProposal_Win dialog;
    dialog.SetRates(0);
    dialog.SetAtMarket(true);
    dialog.InstrumentId = 1;
    dialog.Side = TTradeSide::Buy;
    std::string confirmation;
    const int result =
        RunModal([&] { return dialog.Execute(nullptr); },
                 [&](QDialog* d) {
                     d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("1"));
                     QTimer::singleShot(20, [&] {
                         if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget())) {
                             confirmation = w->Text().toStdString();
                             Click(w, "OkBitBtn");
                         }
                     });
                     Click(d, "ButtonOK");
                 });
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(confirmation.rfind("On account D5001 are placing  Market order to buy 100000EUR(sell ", 0), 0u)
        << confirmation;
    dialog.PlaceOrder();

    ASSERT_TRUE(PumpUntil([&] { return !server->RequestsFor("doPlaceEntryOrder").empty(); }));
    WaitForALaterRequest(); // nothing more follows
    const auto sent = server->RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    const std::string query = sent[0].Query;
    EXPECT_EQ(query.rfind("account=5001&ccy1=EUR&ccy2=USD&amount=100000&rate=", 0), 0u) << query;
    EXPECT_NE(query.find("&duration=0&execution=0&unit=CURRENCY&sb=B&neg=Y&sep=Y&trader_range=0&cond_type=I"),
              std::string::npos)
        << query;

    for (int i = 0; i < 5 && OpenPositionContainer().Count() == tradesBefore; ++i)
        Poll();
    ASSERT_EQ(OpenPositionContainer().Count(), tradesBefore + 1);
    bool found = false;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i) {
        const auto trade = OpenPositionContainer().GetItem(i);
        if (trade && trade->AccountId == "5001" && trade->Side == TTradeSide::Buy &&
            trade->Amount == "100000" && trade->TradeId != "7001")
            found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NewPositionServerTest, HedgeOfABuyTradeSellsItsLotsWithTheHedgeFlag) {
    LogIn();
    const auto trade = OpenPositionContainer().FindById("7001"); // 1 lot EUR/USD bought on 5001
    ASSERT_NE(trade, nullptr);
    TProposal_Win dialog;
    int result = 0;
    ConfirmAndOk([&] { return dialog.ShowHedgeTrade(*trade, nullptr); }, [](QDialog*) {}, result);
    ASSERT_EQ(result, mrOk);
    ASSERT_TRUE(PumpUntil([&] { return !server->RequestsFor("doPlaceEntryOrder").empty(); }));
    const auto sent = server->RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    const std::string query = sent[0].Query;
    EXPECT_EQ(query.rfind("account=5001&ccy1=EUR&ccy2=USD&amount=100000&rate=", 0), 0u) << query;
    EXPECT_NE(query.find("&execution=1&unit=CURRENCY&sb=S&"), std::string::npos) << query;
    EXPECT_TRUE(AccountContainer().FindAccountById("5002")->Selected()); // marks as before
}

} // namespace
} // namespace korvane::test

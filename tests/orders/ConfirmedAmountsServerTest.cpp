// The amounts a trader types and confirms in the order dialogs are the amounts the simulated
// server receives: per account, in percent mode and out of it, for new positions, hedges and
// closes. Every typed amount differs from the accounts' default of one lot.
#include "core/Seam.h"
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include "core/MessageBox.h"
#include "core/ui/MessageWindows.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderRequests.h"
#include "market/PositionCloseRequests.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "orders/ui/PositionCloseDialogs.h"
#include "orders/ui/Proposal_Win.h"
#include "trading/PositionCloseSender.h"
#include "trading/TradeRequests.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>

namespace korvane::test {
namespace {

// Equity 60000 and 100000 on the two order accounts, so that four lots in percent mode are
// 1.5 and 2.5; the one trade, three lots, is on a third account.
const char* AmountsScenario = R"(<scenario><snapshot>
  <accounts>
    <account acct_id="5001" acct_n="D5001" balance="60000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="0" base_currency="USD" status="0" type="0"/>
    <account acct_id="5002" acct_n="D5002" balance="100000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="0" base_currency="USD" status="0" type="0"/>
    <account acct_id="5003" acct_n="D5003" balance="50000" owner_name="Demo Trader" owner_id="1001" trader_name="demo" used_mrgn="0" base_currency="USD" status="0" type="0"/>
  </accounts>
  <trades>
    <trade trade_id="7001" trade_n="7001" acct_id="5003" ccy1="EUR" ccy2="USD" amount="300000" sb="B" open_rate="1.3650" open_time="1765785600000" comm="5" interest="0"/>
  </trades>
  <orders/>
</snapshot></scenario>)";

class ConfirmedAmountsServerTest : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
        LogIn(AmountsScenario);
        TradeRequests().Bind();
        BindSeam<IOrderRequests>(&TradeRequests());
        BindSeam<ITradeOrderRequests>(&TradeRequests());
        BindSeam<IPositionCloseRequests>(&closeSender);
        for (int i = 0; i < AccountContainer().Count(); ++i) {
            TAccountModel& account = AccountContainer().Items(i);
            account.TR = "1";
            account.SetSelected(account.acct_id != "5003");
        }
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        TradeRequests().ForgetUnknown();
        BindSeam<IOrderRequests>(nullptr);
        BindSeam<ITradeOrderRequests>(nullptr);
        BindSeam<IPositionCloseRequests>(nullptr);
        AccountAmountHolders().clear();
        DemoSessionTest::TearDown();
    }

    // Shows the dialog through `open`, lets `fill` type into it, presses its OK button and
    // confirms; the modal result.
    int FillAndConfirm(const std::function<int()>& open, const std::function<void(QDialog*)>& fill,
                       const char* okButton) {
        QTimer confirm;
        confirm.setInterval(5);
        QObject::connect(&confirm, &QTimer::timeout, [&confirm] {
            if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget())) {
                confirm.stop();
                Click(w, "OkBitBtn");
            }
        });
        return RunModal(open, [&](QDialog* d) {
            fill(d);
            confirm.start();
            Click(d, okButton);
        });
    }
    // The queries of `method` up to the rate, sorted: requests go out on their own threads.
    std::vector<std::string> Sent(const std::string& method, size_t count) {
        PumpUntil([&] { return server->RequestsFor(method).size() >= count; });
        PumpUntil([] { return false; }, 150); // nothing more follows
        std::vector<std::string> out;
        for (const DemoRequest& r : server->RequestsFor(method))
            out.push_back(r.Query.substr(0, r.Query.find("&rate=")));
        std::sort(out.begin(), out.end());
        return out;
    }
    static void TypeRowAmount(TProposal_Win& dialog, const std::string& acctN, const QString& text) {
        QTreeView* tree = dialog.Grid()->VST();
        int row = 0;
        while (row < tree->model()->rowCount() &&
               tree->model()->index(row, TInputAmountModel::ColAcctN).data().toString().toStdString() !=
                   acctN)
            ++row;
        tree->setCurrentIndex(tree->model()->index(row, TInputAmountModel::ColAcctN));
        dialog.Grid()->EditSelectedAmount();
        auto* editor = tree->findChild<QLineEdit*>(QStringLiteral("AmountEditor"));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents(); // the editor commits on the next turn of the loop
    }

    TPositionCloseSender closeSender;
    std::vector<std::string> boxes;
};

TEST_F(ConfirmedAmountsServerTest, NewPositionSendsEachAccountsConfirmedLots) {
    struct Case {
        const char* name;
        std::function<void(TProposal_Win&, QDialog*)> fill;
    };
    const Case cases[] = {
        {"typed per account",
         [](TProposal_Win& dialog, QDialog* d) {
             d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("1.5"));
             TypeRowAmount(dialog, "D5002", QStringLiteral("2.5"));
         }},
        {"percent mode",
         [](TProposal_Win&, QDialog* d) {
             d->findChild<QCheckBox*>(QStringLiteral("chkPAM"))->click();
             d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("4"));
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        ++round;
        SCOPED_TRACE(c.name);
        TProposal_Win dialog;
        dialog.SetRates(0);
        dialog.SetAtMarket(true);
        dialog.InstrumentId = 1;
        dialog.Side = TTradeSide::Buy;
        ASSERT_EQ(FillAndConfirm([&] { return dialog.Execute(nullptr); },
                                 [&](QDialog* d) { c.fill(dialog, d); }, "ButtonOK"),
                  mrOk);
        dialog.PlaceOrder();
        // Each round adds one order per account, with the same amounts as the round before.
        const auto sent = Sent("doPlaceEntryOrder", 2 * round);
        ASSERT_EQ(sent.size(), 2u * round);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "account=5001&ccy1=EUR&ccy2=USD&amount=150000"),
                  round);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "account=5002&ccy1=EUR&ccy2=USD&amount=250000"),
                  round);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConfirmedAmountsServerTest, HedgeSellsThePositionsLots) {
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("7001");
    ASSERT_TRUE(trade);
    TProposal_Win dialog;
    ASSERT_EQ(
        FillAndConfirm([&] { return dialog.ShowHedgeTrade(*trade, nullptr); }, [](QDialog*) {}, "ButtonOK"),
        mrOk);
    const auto sent = Sent("doPlaceEntryOrder", 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "account=5003&ccy1=EUR&ccy2=USD&amount=300000");
    EXPECT_NE(server->RequestsFor("doPlaceEntryOrder")[0].Query.find("&sb=S&"), std::string::npos);
}

TEST_F(ConfirmedAmountsServerTest, CloseSendsTheTypedPart) {
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("7001");
    ASSERT_TRUE(trade);
    ASSERT_EQ(
        FillAndConfirm(
            [&] { return ShowClosePositionDialog(trade); },
            [](QDialog* d) {
                d->findChild<QLineEdit*>(QStringLiteral("AmountMaskEdit"))->setText(QStringLiteral("1.5"));
            },
            "OKButton"),
        mrOk);
    EXPECT_EQ(Sent("doCloseTrade", 1), std::vector<std::string>{"trade=7001&amount=150000&execution=0"});
}

} // namespace
} // namespace korvane::test

#include "OrdersFixture.h"
#include "support/DialogTestKit.h"

#include "core/ui/MessageWindows.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/OpenPositionModel.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "orders/ui/Proposal_Win.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

namespace korvane::test {
namespace {

class ProposalWinTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        LoadAccounts("<accounts>" + NumberedAccount("1", "1001", "3000") +
                     NumberedAccount("2", "1002", "1000") + "</accounts>");
        dialog = std::make_unique<TProposal_Win>();
    }
    void TearDown() override {
        dialog.reset();
        OrderEntryTest::TearDown();
    }
    static std::string NumberedAccount(const std::string& id, const std::string& number,
                                       const std::string& balance) {
        return "<account acct_id=\"" + id + "\" acct_n=\"" + number + "\" balance=\"" + balance +
               "\" owner_name=\"Owner\" used_mrgn=\"0\" base_currency=\"USD\" trader_name=\"Trader\"/>";
    }
    // Opens a market buy of EUR/USD and hands the shown dialog to `drive`.
    int OpenBuy(const std::function<void(QDialog*)>& drive, const std::string& side = "B") {
        dialog->SetRates(0);
        dialog->SetAtMarket(true);
        dialog->InstrumentId = 1;
        dialog->Side = TradeSideOfText(side).value();
        return RunModal([&] { return dialog->Execute(nullptr); }, drive, dialog.get());
    }
    template <class T> T* Child(QDialog* d, const char* name) {
        auto* child = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Once the confirmation window is up, `drive` gets it.
    void OnConfirmation(const std::function<void(TConfirmWindow*)>& drive) {
        OnNextModal<TConfirmWindow>(dialog.get(), drive);
    }
    static void Key(QWidget* target, int key, const char* text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(target, &release);
    }
    static void SetBuyRate(TDealingRatesModel& model, double rate, const std::string& text) {
        model.BuyRate = rate;
        model.BuyShown.SetText(text);
        model.NotifyChanged();
    }

    std::unique_ptr<TProposal_Win> dialog;
    TMessageBoxWatch boxes;
};

TEST_F(ProposalWinTest, ShowsTheMarketBuyForTwoAccounts) {
    const int result = OpenBuy([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "New position");
        EXPECT_EQ(Child<QLabel>(d, "MsgPanel")->text(), "You will be Buying EUR / Selling USD");
        EXPECT_EQ(Child<QLineEdit>(d, "Rate_Edit")->text(), QString::fromStdString(Dec("1.2052")));
        EXPECT_FALSE(Child<QLineEdit>(d, "Rate_Edit")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(d, "chkPAM")->isVisible());
        Child<QLineEdit>(d, "Volume_Edit")->setText(QString::fromStdString(Dec("1.5")));
        EXPECT_EQ(Child<QLabel>(d, "TotalAmountLabel")->text().toStdString(),
                  Dec("3.0") + "/" + Dec("300000.00") + " EUR");
        ExpectTidy(d);
        Shot(d, "new-position-two-accounts");
        Click(d, "ButtonCancel");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(boxes.Seen.empty());
}

TEST_F(ProposalWinTest, QuoteDuringConfirmationUpdatesTextAndPlacedRate) {
    AccountContainer().Items(1).SetSelected(false);
    TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies("EUR", "USD");
    ASSERT_NE(quote, nullptr);
    std::string before, after;
    const int result = OpenBuy([&](QDialog* d) {
        Child<QLineEdit>(d, "Volume_Edit")->setText(QStringLiteral("1"));
        OnConfirmation([&](TConfirmWindow* w) {
            before = w->Text().toStdString();
            SetBuyRate(*quote, 1.2345, "1.2345");
            QApplication::processEvents();
            after = w->Text().toStdString();
            Click(w, "OkBitBtn");
        });
        Click(d, "ButtonOK");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(before, "On account 1001 are placing  Market order to buy 100000EUR(sell " + Dec("120520.00") +
                          " USD) at " + Dec("1.2052"));
    EXPECT_EQ(after, "On account 1001 are placing  Market order to buy 100000EUR(sell " + Dec("123450.00") +
                         " USD) at " + Dec("1.2345"));
    EXPECT_DOUBLE_EQ(dialog->OrderRate, 1.2345);
    EXPECT_EQ(quote->Waiters().IndexOfWaiter(dialog.get()), -1); // no longer watched once closed
}

TEST_F(ProposalWinTest, PAMStartsWithOneLotAndAsksOnMismatch) {
    AccountContainer().Items(1).Equity = 6000; // 3000 : 6000 → 0.33333 and 0.66666
    boxes.AnswerYes = false;
    const int result = OpenBuy([&](QDialog* d) {
        auto* pam = Child<QCheckBox>(d, "chkPAM");
        pam->click();
        EXPECT_EQ(Child<QLineEdit>(d, "Volume_Edit")->text().toStdString(), Dec("1.0"));
        EXPECT_NEAR(dialog->Grid()->Amounts().TotalAmount(), 0.99999, 1e-12);
        Shot(d, "new-position-pam");
        Click(d, "ButtonOK"); // No to the question: stays open
        EXPECT_TRUE(d->isVisible());
        Click(d, "ButtonCancel");
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(boxes.Questions().size(), 1u);
    EXPECT_NE(boxes.Questions()[0].find("(0.99999 lots) does not match amount entered (1.0)"),
              std::string::npos);
    EXPECT_FALSE(dialog->Grid()->Amounts().PAMMode()); // switched off on close
}

TEST_F(ProposalWinTest, MaximumLotsRefusesEvenWhenThePAMQuestionIsAnsweredYes) {
    const int result = OpenBuy([&](QDialog* d) {
        Child<QLineEdit>(d, "Volume_Edit")->setText(QStringLiteral("200"));
        Click(d, "ButtonOK");
        EXPECT_TRUE(d->isVisible());
        // Compared as numbers: whether the refusal box's focus change has formatted the field
        // ("200.0") yet depends on timing.
        auto* volume = Child<QLineEdit>(d, "Volume_Edit");
        volume->setText(QStringLiteral("abc")); // not a number: old text back
        EXPECT_EQ(volume->text().toDouble(), 200.0) << volume->text().toStdString();
        volume->setCursorPosition(0);
        Key(volume, Qt::Key_Minus, "-");
        EXPECT_EQ(volume->text().toDouble(), 200.0) << volume->text().toStdString();
        Click(d, "ButtonCancel");
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(boxes.Notices().size(), 1u);
    EXPECT_EQ(
        boxes.Notices()[0],
        "Any trades placed for 200 lots or more must be executed via telephone through the dealing desk.");
}

TEST_F(ProposalWinTest, WithoutReferenceRecordTheDialogSaysWhyAndCannotPlace) {
    CurrencyReferenceRatesContainer().Clear();
    const int result = OpenBuy([&](QDialog* d) {
        EXPECT_FALSE(Child<QPushButton>(d, "ButtonOK")->isEnabled());
        EXPECT_EQ(Child<QLabel>(d, "TotalAmountLabel")->text(),
                  "The lot size of EUR/USD is unknown: the order cannot be placed.");
        Click(d, "ButtonCancel");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Critical error in TProposal_Win.FormShow"});
}

TEST_F(ProposalWinTest, RangeFieldKeepsAWholeNumberBelowHundred) {
    OpenBuy([&](QDialog* d) {
        auto* range = Child<QLineEdit>(d, "TR_Edit");
        for (const char* text : {"42", "100", "-1", "x", ""})
            range->setText(QString::fromLatin1(text));
        EXPECT_EQ(range->text(), "42");
        Click(d, "ButtonCancel");
    });
}

TEST_F(ProposalWinTest, OneAccountHidesPAMAndTypingOpensTheAmountEditor) {
    LoadAccounts("<accounts>" + NumberedAccount("1", "1001", "3000") + "</accounts>");
    OpenBuy([&](QDialog* d) {
        EXPECT_FALSE(Child<QCheckBox>(d, "chkPAM")->isVisible());
        QTreeView* tree = dialog->Grid()->VST();
        // Typing opens the editor only in the focused grid, and focus needs the active window,
        // which a loaded machine may grant late.
        QElapsedTimer waited;
        waited.start();
        d->activateWindow();
        while (!d->isActiveWindow() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        tree->setFocus();
        while (!tree->hasFocus() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        tree->setCurrentIndex(tree->model()->index(0, TInputAmountModel::ColAcctN));
        Key(tree, Qt::Key_7, "7");
        auto* editor = tree->findChild<QLineEdit*>(QStringLiteral("AmountEditor"));
        if (!editor) { // close the dialog, or the modal loop outlives the failure
            ADD_FAILURE() << "typing opened no amount editor";
            Click(d, "ButtonCancel");
            return;
        }
        EXPECT_EQ(editor->text(), "7");
        EXPECT_EQ(editor->cursorPosition(), 1);
        Key(editor, Qt::Key_Return, "\r");
        QApplication::processEvents(); // the editor commits on the next turn of the loop
        EXPECT_DOUBLE_EQ(dialog->Grid()->Amounts().RowHolder(0).amount, 7);

        // A left click on the hedge cell of the selected row toggles the flag.
        const QRect hedge = tree->visualRect(tree->model()->index(0, TInputAmountModel::ColHedge));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(hedge.center()),
                            tree->viewport()->mapToGlobal(QPointF(hedge.center())), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        const bool before = dialog->Grid()->Amounts().RowHolder(0).hedge;
        QApplication::sendEvent(tree->viewport(), &release);
        EXPECT_NE(dialog->Grid()->Amounts().RowHolder(0).hedge, before);
        Click(d, "ButtonCancel");
    });
}

TEST_F(ProposalWinTest, HedgingABuyPositionSellsItsLotsOnItsAccountOnly) {
    TOpenPositionModel position;
    position.AccountId = "2";
    position.InstrumentId = 1;
    position.Side = TTradeSide::Buy;
    position.Lots = 3;
    AccountContainer().Items(1).SetSelected(false);
    const int result = RunModal(
        [&] { return dialog->ShowHedgeTrade(position, nullptr); },
        [&](QDialog* d) {
            EXPECT_EQ(Child<QLabel>(d, "MsgPanel")->text(), "You will be Selling EUR /Buying USD");
            EXPECT_EQ(Child<QLineEdit>(d, "Rate_Edit")->text().toStdString(), Dec("1.2050")); // the bid
            const auto checked = dialog->Grid()->Amounts().CheckedHolders();
            EXPECT_EQ(checked.size(), 1u);
            if (!checked.empty()) {
                EXPECT_EQ(checked[0]->account->acct_id, "2");
                EXPECT_TRUE(checked[0]->hedge);
                EXPECT_DOUBLE_EQ(checked[0]->amount, 3);
            }
            Click(d, "ButtonCancel");
        });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(AccountContainer().Items(0).Selected());
    EXPECT_FALSE(AccountContainer().Items(1).Selected());
    EXPECT_FALSE(dialog->Grid()->Amounts().ForceHedge());
}

} // namespace
} // namespace korvane::test

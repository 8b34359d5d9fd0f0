#include "RecordingRequests.h"
#include "core/Seam.h"
#include "market/AccountsFixture.h"
#include "support/DialogTestKit.h"

#include "core/FloatText.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "orders/PositionCloseRules.h"
#include "orders/ui/PositionCloseDialogs.h"
#include "orders/ui/StopLimitDialog.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

using namespace korvane;
using namespace korvane::test;

namespace {

// Once a modal window other than those in `open` is up, `drive` gets it (message boxes and
// confirmations opened by a dialog's buttons).
void AnswerNextModal(std::vector<QWidget*> open, std::function<void(QDialog*)> drive) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, open, drive] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && std::find(open.begin(), open.end(), d) == open.end()) {
            timer->stop();
            timer->deleteLater();
            drive(d);
        }
    });
    timer->start();
}

std::string Text(QDialog* d, const char* name) {
    if (auto* label = d->findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text().toStdString();
    if (auto* edit = d->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text().toStdString();
    return "<none>";
}

std::string MessageOf(QDialog* d) {
    auto* label = d->findChild<TlayoutLabel*>(QStringLiteral("MsgLabel"));
    return label ? label->text().toStdString() : "<none>";
}

// Moves EUR/USD and tells whoever watches it, as a quote batch does.
void MoveQuote(double bid, double ask) {
    TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies("EUR", "USD");
    quote->SellRate = bid;
    quote->BuyRate = ask;
    quote->SellShown.SetText(FormatFixed(bid, 12, 4));
    quote->BuyShown.SetText(FormatFixed(ask, 12, 4));
    OpenPositionContainer().Recalculate();
    quote->NotifyChanged();
}

class PositionDialogs : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // EUR/USD bid 1.2000 ask 1.2003.
        LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2003", "1.2000"}) + "</pairs>");
        LoadSettings(R"(<settings><setting name="STOP_RATE_FROM_MARKET" type="1" system_id="0" value="5"/>)"
                     "</settings>");
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + "</accounts>");
        LoadTrades("<trades>" + TradeXml({.id = "T", .amount = "150000", .openRate = "1.2100"}) +
                   "</trades>");
        trade = OpenPositionContainer().FindById("T");
    }
    TOpenPositionPtr trade;
};

} // namespace

TEST_F(PositionDialogs, StopOfABuyLiesBelowTheBidLessTheDistance) {
    RecordingRequests requests;
    std::vector<std::string> refusals;
    std::string confirmation;
    const int result = RunModal([&] { return ShowStopLimitForPosition(trade, true, -1); },
                                [&](QDialog* d) {
                                    EXPECT_EQ(d->windowTitle().toStdString(), "T Stop");
                                    EXPECT_EQ(Text(d, "Direction_Label"), "<");
                                    EXPECT_EQ(Text(d, "InfoLabel"), Dec("1.1995"));
                                    EXPECT_EQ(Text(d, "ValueAmountMaskEdit"), Dec("1.1994"));
                                    EXPECT_EQ(Text(d, "MoneyEdit").front(), '-');
                                    EXPECT_FALSE(d->findChild<QPushButton*>("RemoveBitBtn")->isEnabled());
                                    Shot(d, "stop-limit");
                                    auto* rate = d->findChild<QLineEdit*>("ValueAmountMaskEdit");
                                    rate->setText(QString::fromStdString(Dec("1.1995")));
                                    EXPECT_FALSE(d->findChild<QPushButton*>("OKButton")->isEnabled());
                                    AnswerNextModal({d}, [&](QDialog* box) {
                                        refusals.push_back(MessageOf(box));
                                        box->reject();
                                    });
                                    qobject_cast<TStopLimit*>(d)->OKButtonClick(); // OK itself is off
                                    EXPECT_TRUE(d->isVisible()) << "a refused rate keeps the dialog open";
                                    rate->setText(QString::fromStdString(Dec("1.1990")));
                                    AnswerNextModal({d}, [&](QDialog* confirm) {
                                        confirmation = MessageOf(confirm);
                                        Click(confirm, "OkBitBtn");
                                    });
                                    Click(d, "OKButton");
                                });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(confirmation, "On account N1 are placing   Stop Loss order to sell 150000.0EUR(buy " +
                                Dec("179850.00") + " USD) at " + Dec("1.1990"));
    EXPECT_EQ(refusals, std::vector<std::string>{"Rate incorrect!"});
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent[0].rfind("stop-on-trade 1 T 0 1.199", 0), 0u) << requests.sent[0];
}

TEST_F(PositionDialogs, TypedLossGivesTheRateAndBack) {
    RunModal([&] { return ShowStopLimitForPosition(trade, true, -1); },
             [&](QDialog* d) {
                 auto* delta = d->findChild<QLineEdit*>("MoneyEdit");
                 delta->setText("50"); // a stop's change of P/L is always a loss
                 EXPECT_EQ(delta->text().toStdString(), "-50");
                 // A buy of 150000 at 1.2100 loses 150 more when the rate falls by 0.0010/1.5.
                 const double total = std::stod(Text(d, "GroosPLEdit"));
                 const double rate = std::stod(FloatTextWithPoint(Text(d, "ValueAmountMaskEdit")));
                 EXPECT_NEAR(total, (rate - 1.2100) * 150000, 0.01);
                 Click(d, "CancelButton");
             });
}

TEST_F(PositionDialogs, ATypedRateStaysWhenTheQuoteMovesAndATypedLossFollowsIt) {
    RunModal([&] { return ShowStopLimitForPosition(trade, true, -1); },
             [&](QDialog* d) {
                 auto* rate = d->findChild<QLineEdit*>("ValueAmountMaskEdit");
                 auto* delta = d->findChild<QLineEdit*>("MoneyEdit");
                 const auto rateNow = [&] {
                     return std::stod(FloatTextWithPoint(rate->text().toStdString()));
                 };
                 rate->setText(QString::fromStdString(Dec("1.1990")));
                 // The trader tabs on to Delta$PL without typing there.
                 d->activateWindow();
                 delta->setFocus();
                 QCoreApplication::processEvents();
                 ASSERT_TRUE(delta->hasFocus());
                 MoveQuote(1.1998, 1.2001);
                 QCoreApplication::sendPostedEvents();
                 EXPECT_EQ(rate->text().toStdString(), Dec("1.1990")) << "a typed rate stays as typed";
                 // A typed change of P/L is measured from now, so its rate follows the market.
                 delta->setText("-150");
                 const double before = rateNow();
                 rate->setFocus();
                 MoveQuote(1.2008, 1.2011);
                 QCoreApplication::sendPostedEvents();
                 EXPECT_NEAR(rateNow() - before, 0.0010, 1e-9);
                 EXPECT_EQ(delta->text().toStdString(), "-150");
                 Click(d, "CancelButton");
             });
}

TEST_F(PositionDialogs, PartialCloseSendsTheEnteredLots) {
    CloseRecorder sent;
    std::string confirmation;
    const int result = RunModal([&] { return ShowClosePositionDialog(trade); },
                                [&](QDialog* d) {
                                    EXPECT_EQ(Text(d, "MsgPanel"), "You are closing position T");
                                    EXPECT_TRUE(d->findChild<QLineEdit*>("TR_Edit")->isVisible());
                                    auto* amount = d->findChild<QLineEdit*>("AmountMaskEdit");
                                    amount->setText(QString::fromStdString(Dec("2.0")));
                                    EXPECT_EQ(amount->text().toStdString(), Dec("1.5")) << "above the lots";
                                    amount->setText(QString::fromStdString(Dec("1.0")));
                                    Shot(d, "close-position");
                                    AnswerNextModal({d}, [&](QDialog* confirm) {
                                        confirmation = MessageOf(confirm);
                                        Click(confirm, "OkBitBtn");
                                    });
                                    Click(d, "OKButton");
                                });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(sent.closes.size(), 1u);
    EXPECT_DOUBLE_EQ(sent.closes[0].Amount, 100000);
    EXPECT_FALSE(sent.closes[0].Hedge);
    EXPECT_NE(confirmation.find("order to sell 100000.0EUR"), std::string::npos) << confirmation;
}

TEST_F(PositionDialogs, CloseWithHedgeHidesTheRangeAndUnsentIsAFailure) {
    CloseRecorder sent;
    EXPECT_EQ(RunModal([&] { return ShowCloseWithHedgeDialog(trade); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle().toStdString(), "Close With Hedge");
                           EXPECT_FALSE(d->findChild<QLineEdit*>("TR_Edit")->isVisible());
                           AnswerNextModal({d}, [](QDialog* confirm) { Click(confirm, "OkBitBtn"); });
                           Click(d, "OKButton");
                       }),
              mrOk);
    ASSERT_EQ(sent.closes.size(), 1u);
    EXPECT_TRUE(sent.closes[0].Hedge);
    EXPECT_DOUBLE_EQ(sent.closes[0].Amount, 150000);

    BindSeam<IPositionCloseRequests>(nullptr); // nothing can send it
    EXPECT_EQ(RunModal([&] { return ShowClosePositionDialog(trade); },
                       [&](QDialog* d) {
                           AnswerNextModal({d}, [d](QDialog* confirm) {
                               AnswerNextModal({d, confirm}, [](QDialog* error) { error->accept(); });
                               Click(confirm, "OkBitBtn");
                           });
                           Click(d, "OKButton");
                       }),
              mrAbort);
}

TEST_F(PositionDialogs, ListDialogClosesEveryListedPosition) {
    LoadTrades("<trades>" + TradeXml({.id = "T", .amount = "150000", .openRate = "1.2100"}) +
               TradeXml({.id = "U", .amount = "100000"}) + "</trades>");
    CloseRecorder sent;
    std::vector<std::string> rows;
    const std::vector<TOpenPositionPtr> selection{OpenPositionContainer().FindById("U"),
                                                  OpenPositionContainer().FindById("T")};
    EXPECT_EQ(RunModal([&] { return ShowCloseSelectedDialog(selection); },
                       [&](QDialog* d) {
                           auto* list = d->findChild<QTreeWidget*>("ListView");
                           for (int i = 0; i < list->topLevelItemCount(); ++i)
                               rows.push_back(list->topLevelItem(i)->text(0).toStdString() + " " +
                                              list->topLevelItem(i)->text(1).toStdString() + " " +
                                              list->topLevelItem(i)->text(2).toStdString());
                           Shot(d, "close-selected");
                           Click(d, "OKbutton");
                       }),
              mrOk);
    EXPECT_EQ(rows, (std::vector<std::string>{"U N1 " + Dec("1.0"), "T N1 " + Dec("1.5")}));
    ASSERT_EQ(sent.closes.size(), 2u);
    EXPECT_EQ(sent.closes[0].TradeId, "U");
    EXPECT_DOUBLE_EQ(sent.closes[1].Amount, 150000);
    EXPECT_FALSE(sent.closes[1].Hedge);
}

TEST_F(PositionDialogs, ClosePriceFollowsTheQuoteAfterTheNotification) {
    RunModal([&] { return ShowClosePositionDialog(trade); },
             [&](QDialog* d) {
                 auto* price = d->findChild<QLineEdit*>("PriceMaskEdit");
                 EXPECT_EQ(price->text().toStdString(), Dec("1.2000"));
                 MoveQuote(1.2010, 1.2013);
                 EXPECT_EQ(price->text().toStdString(), Dec("1.2000"))
                     << "nothing changes inside the notification";
                 QCoreApplication::sendPostedEvents();
                 EXPECT_EQ(price->text().toStdString(), Dec("1.2010"));
                 Click(d, "CancelButton");
             });
}

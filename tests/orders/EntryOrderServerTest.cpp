// The entry-order dialog against the simulated server: the rate's regime and boundary, the
// refusal of a rate too close to the market, the placed entry orders with and without a stop, and
// the amounts each account gets with and without percent allocation.
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "orders/AccountAmounts.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "orders/ui/InputAmountModel.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "orders/ui/StopLimitFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>

#include <cmath>
#include <map>

namespace korvane::test {
namespace {

class EntryOrderServerTest : public DemoSessionTest {
protected:
    void TearDown() override {
        AccountAmountHolders().clear();
        EntryFrameMemory() = {};
        DemoSessionTest::TearDown();
    }
    void Open(const std::function<void(TOrderRequestWinEx&)>& drive, int& result) {
        TEntryQuote quote;
        ASSERT_TRUE(LookUpEntryQuote(1, quote));
        result = RunModal(
            [&] { return dialog.ShowRequestWindow(1, TQuoteSide::Ask, nullptr, quote.Ask + quote.Point); },
            [&](QDialog*) { drive(dialog); });
    }
    // Sets the rate one point beyond the boundary, confirms and keeps the confirmation text.
    void PlaceBeyondBoundary(TOrderRequestWinEx& d) {
        const TInstrumentModel* instrument = InstrumentContainer().FindById(1);
        d.Rate_Edit->setText(QString::fromStdString(instrument->FormatRate(d.Boundary() + 0.0001)));
        OnNextModal<TConfirmWindow>(&d, [this](TConfirmWindow* w) {
            confirmation = w->Text().toStdString();
            Click(w, "OkBitBtn");
        });
        Click(&d, "OkBitBtn");
    }
    TOrderRequestWinEx dialog;
    TMessageBoxWatch boxes;
    std::string confirmation;
};

TEST_F(EntryOrderServerTest, ABuyJustAboveTheAskIsAStopRefusedInsideItsBoundaryAndPlacedBeyondIt) {
    LogIn();
    AccountContainer().FindAccountById("5002")->SetSelected(false);
    // The broker's minimum distances from the market come with the snapshot.
    ASSERT_EQ(SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").AsInteger(), 5);
    EXPECT_EQ(SettingsContainer().GetSetting("LIMIT_RATE_FROM_MARKET").AsInteger(), 3);
    int result = 0;
    std::string boundaryShown;
    Open(
        [&](TOrderRequestWinEx& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Entry Stop order.");
            EXPECT_EQ(d.Correlate_Label->text().toStdString(), ">");
            boundaryShown = d.BoundaryLabel->Caption().toStdString();
            TEntryQuote quote;
            LookUpEntryQuote(1, quote);
            EXPECT_EQ(boundaryShown, InstrumentContainer().FindById(1)->FormatRate(quote.Ask + 4 * quote.Point));
            EXPECT_FALSE(d.SetStopFrame->isVisible());
            d.Volume_Edit->setText(QStringLiteral("1"));
            d.TR_Edit->setText(QStringLiteral("150"));
            EXPECT_EQ(d.TR_Edit->text().toStdString(), "99");
            d.TR_Edit->setText(QStringLiteral("0"));
            Click(&d, "OkBitBtn");
            EXPECT_TRUE(d.isVisible());
            d.Duration_ComboBox->setCurrentIndex(1); // DAY
            Shot(&d, "entry-order");
            PlaceBeyondBoundary(d);
        },
        result);
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Range allow only values from 0 to 99.",
                                                       "Rate value must be more " + boundaryShown}));
    EXPECT_EQ(confirmation.rfind("On account D5001 are placing Day Stop Entry order to buy 100000EUR(sell ", 0), 0u)
        << confirmation;
    ASSERT_TRUE(PumpUntil([&] { return !server->RequestsFor("doPlaceEntryOrder").empty(); }));
    PumpUntil([] { return false; }, 200);
    const auto sent = server->RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].Query.find("&duration=1&"), std::string::npos) << sent[0].Query;
    EXPECT_NE(sent[0].Query.find("cond_type=E"), std::string::npos) << sent[0].Query;

    // "Set stop" sends the order with its stop, and the next opening shows the stop frame at once.
    Open(
        [&](TOrderRequestWinEx& d) {
            d.Volume_Edit->setText(QStringLiteral("1"));
            d.EnableStopCheckBox->click();
            EXPECT_TRUE(d.SetStopFrame->isVisible());
            PlaceBeyondBoundary(d);
        },
        result);
    ASSERT_EQ(result, mrOk);
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doPlaceOrderWithStopOrder").size() == 1u; }));
    bool stopShown = false;
    Open(
        [&](TOrderRequestWinEx& d) {
            stopShown = d.SetStopFrame->isVisible();
            Click(&d, "CancelBitBtn");
        },
        result);
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(server->RequestsFor("doPlaceEntryOrder").size(), 1u);
}

// The dialog opens centred on the work area of its owner's screen, wherever the owner is.
TEST_F(EntryOrderServerTest, OpensCentredOnTheWorkAreaOfItsOwnersScreen) {
    LogIn();
    QWidget owner;
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    TEntryQuote quote;
    ASSERT_TRUE(LookUpEntryQuote(1, quote));
    QRect shown;
    RunModal([&] { return dialog.ShowRequestWindow(1, TQuoteSide::Ask, &owner, quote.Ask + quote.Point); },
             [&](QDialog* d) {
                 shown = d->frameGeometry();
                 Click(d, "CancelBitBtn");
             });
    dialog.setParent(nullptr); // the owner goes first
    const QRect area = owner.screen()->availableGeometry();
    EXPECT_NEAR(shown.x() + shown.width() / 2.0, area.x() + area.width() / 2.0, 0.5);
    EXPECT_NEAR(shown.y() + shown.height() / 2.0, area.y() + area.height() / 2.0, 0.5);
}

TEST_F(EntryOrderServerTest, PercentAllocationDividesTheAmountByEquityOverTwoAccounts) {
    LogIn();
    ASSERT_EQ(AccountContainer().Count(), 2);
    struct Case {
        const char* name;
        bool pam;
        const char* amount;
    };
    const Case cases[] = {{"every account the typed amount", false, "2"}, {"divided by equity", true, "4"}};
    size_t placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, double> shown; // account number → lots in the grid
        bool pamVisible = false;
        int result = 0;
        Open(
            [&](TOrderRequestWinEx& d) {
                pamVisible = d.chkPAM->isVisible();
                EXPECT_EQ(d.chkPAM->text().toStdString(), "Percent Allocation Management (PAM)");
                if (c.pam) {
                    d.chkPAM->click();
                    // PAM with no amount starts at one lot.
                    EXPECT_EQ(d.Volume_Edit->text().toStdString(), FormatAmountText(1.0));
                }
                d.Volume_Edit->setText(QString::fromLatin1(c.amount));
                const TInputAmountModel& amounts = d.AmountGrid()->Amounts();
                for (int row = 0; row < amounts.RowCount(); ++row) {
                    double lots = 0;
                    ASSERT_TRUE(ReadAmount(amounts.CellText(row, TInputAmountModel::ColAmount), lots));
                    shown[amounts.RowHolder(row).account->acct_n] = lots;
                }
                if (c.pam)
                    Shot(&d, "entry-order-pam");
                PlaceBeyondBoundary(d);
            },
            result);
        ASSERT_EQ(result, mrOk);
        EXPECT_TRUE(pamVisible);
        ASSERT_EQ(shown.size(), 2u);
        if (c.pam) {
            // Shares follow the equities; the rounded total may miss the typed amount.
            const double e1 = AccountContainer().FindAccountById("5001")->Equity;
            const double e2 = AccountContainer().FindAccountById("5002")->Equity;
            EXPECT_NEAR(shown["D5001"], 4 * e1 / (e1 + e2), 1e-4);
            EXPECT_NEAR(shown["D5002"], 4 * e2 / (e1 + e2), 1e-4);
            EXPECT_LE(boxes.Questions().size(), 1u);
        } else {
            EXPECT_EQ(shown["D5001"], 2.0);
            EXPECT_EQ(shown["D5002"], 2.0);
            EXPECT_TRUE(boxes.Questions().empty());
        }
        placed += 2;
        ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doPlaceEntryOrder").size() >= placed; }));
        const auto sent = server->RequestsFor("doPlaceEntryOrder");
        for (size_t i = placed - 2; i < placed; ++i) {
            const std::string& query = sent[i].Query;
            const std::string acctN = query.find("account=5001&") != std::string::npos ? "D5001" : "D5002";
            const std::string units = std::to_string(std::llround(shown[acctN] * 100000));
            EXPECT_NE(query.find("&amount=" + units + "&"), std::string::npos) << acctN << ": " << query;
        }
    }
    EXPECT_TRUE(boxes.Notices().empty()) << boxes.Notices().front();
    EXPECT_FALSE(dialog.AmountGrid()->Amounts().PAMMode()); // switched off on close
}

} // namespace
} // namespace korvane::test

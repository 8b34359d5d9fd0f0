// The entry-order dialog against the simulated server: the rate's regime and boundary, the
// refusal of a rate too close to the market, and the placed entry orders with and without a stop.
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "market/SettingsContainer.h"
#include "orders/ui/InputAmountModel.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "orders/ui/StopLimitFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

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
        result = RunModal([&] { return dialog.ShowRequestWindow(1, "B", nullptr, quote.Ask + quote.Point); },
                          [&](QDialog*) { drive(dialog); });
    }
    // Sets the rate one point beyond the boundary, confirms and keeps the confirmation text.
    void PlaceBeyondBoundary(TOrderRequestWinEx& d) {
        const TInstrumentModel* instrument = InstrumentContainer().FindById(1);
        d.Rate_Edit->setText(QString::fromStdString(instrument->FormatRate(d.Boundary() + 0.0001)));
        QTimer::singleShot(20, [this] {
            if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget())) {
                confirmation = w->Text().toStdString();
                Click(w, "OkBitBtn");
            }
        });
        Click(&d, "OkBitBtn");
    }
    TOrderRequestWinEx dialog;
    std::vector<std::string> errors;
    std::string confirmation;
};

TEST_F(EntryOrderServerTest, ABuyJustAboveTheAskIsAStopRefusedInsideItsBoundaryAndPlacedBeyondIt) {
    LogIn();
    AccountContainer().FindAccountById("5002")->SetSelected(false);
    SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").Value = "5";
    dialog.ShowError = [this](int, const std::string& text) { errors.push_back(text); };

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
    EXPECT_EQ(errors, (std::vector<std::string>{"Range allow only values from 0 to 99.",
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

} // namespace
} // namespace korvane::test

#include "orders/ui/OrderDisclaimer.h"

#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Click;
using test::RunModal;

// Puts the disclaimer option back after each test.
class OrderDisclaimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_ = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        saved_ = options_->GetBool("1COConfirmation");
        options_->SetBool("1COConfirmation", true);
    }
    void TearDown() override { options_->SetBool("1COConfirmation", saved_); }

    // Opens the one-click disclaimer, ticks its box when asked, presses the button.
    bool Answer(bool tickBox, const char* button) {
        return RunModal([] { return ShowOrderDisclaimer(DisclaimerKind::OneClickOrders) ? 1 : 0; },
                        [&](QDialog* d) {
                            if (tickBox)
                                d->findChild<QCheckBox*>("IndOCheckBox")->setChecked(true);
                            Click(d, button);
                        }) == 1;
    }

    TProgramOptions* options_ = nullptr;
    bool saved_ = true;
};

TEST_F(OrderDisclaimerTest, DisagreeingChangesNothingAgreeingWithTheBoxTickedStopsAsking) {
    EXPECT_FALSE(Answer(true, "CancelButton"));
    EXPECT_TRUE(options_->GetBool("1COConfirmation"));
    EXPECT_TRUE(Answer(false, "OKButton"));
    EXPECT_TRUE(options_->GetBool("1COConfirmation")); // shown again next time
    EXPECT_TRUE(Answer(true, "OKButton"));
    EXPECT_FALSE(options_->GetBool("1COConfirmation"));
    EXPECT_TRUE(ConfirmOrderDisclaimer(DisclaimerKind::OneClickOrders)); // no dialog any more
}

TEST_F(OrderDisclaimerTest, ClickOnTheLabelTogglesTheBox) {
    TIndOwarning dialog(DisclaimerKind::OneClickOrders);
    auto* label = dialog.findChild<QLabel*>("WClayoutLabel");
    auto* box = dialog.findChild<QCheckBox*>("IndOCheckBox");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(OrderDisclaimerTest, TextsCarryTheBrandTitleAndLineBreaks) {
    BrandTitle = "Acme FX";
    const TDisclaimerTexts indicator = DisclaimerTexts(DisclaimerKind::IndicatorOrders);
    EXPECT_EQ(indicator.Disclaimer.find("%COMPANY%"), std::string::npos);
    EXPECT_NE(
        indicator.Disclaimer.find("\r\n 3.\tAcme FX cannot completely guarantee the execution of any orders "
                                  "placed using indicator settings. Acme FX assumes"),
        std::string::npos);
    EXPECT_NE(indicator.Disclaimer.find("for the trader’s range. \r\n 3."), std::string::npos);
    const TDisclaimerTexts system = DisclaimerTexts(DisclaimerKind::TradingSystems);
    EXPECT_TRUE(
        system.Disclaimer.starts_with("1.  Since Trading System (TS) settings are kept on the client’s"));
    EXPECT_NE(system.Disclaimer.find(" \r\n\r\n 3.  Acme FX cannot"), std::string::npos);

    const TDisclaimerTexts oneClick = DisclaimerTexts(DisclaimerKind::OneClickOrders);
    EXPECT_EQ(
        oneClick.Disclaimer.substr(0, 95),
        "A Trader using the 1-Click Orders (\"1CO\") option on the Korvane (\"KO\") hereby agrees to the "
        "fol");
    EXPECT_NE(oneClick.Disclaimer.find(" \r\n\r\n 5. Velmora reserves all other rights."), std::string::npos);
    EXPECT_EQ(oneClick.CheckBox,
              "Click here if you agree to these terms for all future trades done with 1-Click "
              "Orders \r\n and do not wish to see this message again.");
    EXPECT_EQ(oneClick.AgreeButton, "I Agree");
    EXPECT_EQ(oneClick.DisagreeButton, "I Don't Agree");
    EXPECT_EQ(oneClick.Caption, "Disclaimer");

    BrandTitle.clear(); // the maker's name stands in
    EXPECT_NE(DisclaimerTexts(DisclaimerKind::IndicatorOrders).Disclaimer.find("Velmora cannot"),
              std::string::npos);
}

TEST_F(OrderDisclaimerTest, TermTextBreaksLinesWhereItSaysSo) {
    Dictionary().AddTerm(0, "Disclaimer.1CO", "First line.\\nSecond line for %COMPANY%.");
    TIndOwarning dialog(DisclaimerKind::OneClickOrders);
    EXPECT_EQ(dialog.findChild<QTextEdit*>("WarningRichEdit")->toPlainText(),
              QString("First line.\nSecond line for Velmora."));
}

} // namespace
} // namespace korvane

// "Page setup": margins shown and converted in the chosen unit, refused when no number or out of
// bounds, and written in centimetres with the unit, the header font and the effects on OK.
#include "dialogs/DialogsFixture.h"

#include "dialogs/FontSampleRow.h"
#include "dialogs/PrintSetup.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

using namespace korvane;
using namespace korvane::test;

namespace {

// The keys follow the order of the enum below, so `PrintMarginKeys[i]` names the option behind
// `MarginEdits[i]`. The OK test relies on this pairing.
const char* const PrintMarginKeys[] = {"topMargin", "bottomMargin", "leftMargin", "rightMargin"};
enum { TopEdit, BottomEdit, LeftEdit, RightEdit };

class PrintSetupTest : public DialogsTest {
protected:
    // Every option the dialog can write is saved here and restored in TearDown.
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* key : PrintMarginKeys)
            margins_.emplace_back(key, Options().GetFloat(key));
        unit_ = Options().GetInt("MarginUnit");
        white_ = Options().GetBool("whiteBackGround");
        blackOrWhite_ = Options().GetBool("BlackOrWhitePrint");
        font_ = Options().GetFont("chartPrHeaderFont");
        // Centimetres, margins apart from the defaults and from each other.
        Options().SetInt("MarginUnit", 1);
        // The four margins differ from one another, so each edit's text shows which key it came
        // from: top 0.5, bottom 1.5, left 1.0 and right 2.0.
        const double cm[] = {0.5, 1.5, 1.0, 2.0};
        for (size_t i = 0; i < 4; ++i)
            Options().OptionTree().SetFloat(PrintMarginKeys[i], cm[i]);
    }
    // The options are restored in the same set as saved, including the unit, both effect switches
    // and the header font.
    void TearDown() override {
        for (const auto& [key, value] : margins_)
            Options().OptionTree().SetFloat(key, value);
        Options().SetInt("MarginUnit", unit_);
        Options().SetBool("whiteBackGround", white_);
        Options().SetBool("BlackOrWhitePrint", blackOrWhite_);
        Options().OptionTree().SetFont("chartPrHeaderFont", font_);
        DialogsTest::TearDown();
    }
    // This shows the page setup modally and hands the dialog to `drive` while it is open, then
    // returns the modal result. A failed ASSERT leaves only the lambda, so `drive` is skipped.
    int Open(const std::function<void(TPrintSetupF&)>& drive) {
        return RunModal([this] { return ShowPrintSetup(Options()); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TPrintSetupF*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

private:
    std::vector<std::pair<std::string, double>> margins_;
    int unit_ = 0;
    bool white_ = false, blackOrWhite_ = false;
    TFontDesc font_;
};

} // namespace

// Each conversion starts from the shown text, not from the stored value. The top margin 0.5 cm
// becomes 0.5 / 2.54 = 0.19685, shown as "0.20". Back in centimetres that is 0.20 × 2.54 = 0.508,
// shown as "0.51", and then 0.51 / 2.54 = 0.2008, shown as "0.20" again.
TEST_F(PrintSetupTest, ShowsCentimetresAndConvertsBothWaysOnAUnitChange) {
    const int result = Open([&](TPrintSetupF& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Page setup");
        EXPECT_EQ(d.UnitsComboBox->currentText().toStdString(), "uCentimeters");
        EXPECT_EQ(Text(d.MarginEdits[LeftEdit]), "1.00");
        EXPECT_EQ(Text(d.MarginEdits[BottomEdit]), "1.50");
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        // Text that is not a number is typed to show that a unit change leaves such an edit alone.
        d.MarginEdits[RightEdit]->setText("x");
        d.UnitsComboBox->setCurrentIndex(0);
        EXPECT_EQ(Text(d.MarginEdits[LeftEdit]), "0.39");
        EXPECT_EQ(Text(d.MarginEdits[TopEdit]), "0.20") << "0.19685 to two significant digits";
        EXPECT_EQ(Text(d.MarginEdits[RightEdit]), "x") << "an edit that does not parse stays";
        d.UnitsComboBox->setCurrentIndex(1);
        EXPECT_EQ(Text(d.MarginEdits[TopEdit]), "0.51");
        d.UnitsComboBox->setCurrentIndex(0);
        EXPECT_EQ(Text(d.MarginEdits[TopEdit]), "0.20");
        Click(&d, "CancelButton");
    });
    // Cancel after several unit switches writes neither the unit nor any margin.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Options().GetInt("MarginUnit"), 1) << "Cancel writes nothing";
    EXPECT_DOUBLE_EQ(Options().GetFloat("topMargin"), 0.5);
}

// The margin bound is 0 to 5 cm. In inches, 1.98 is refused although the message shows "2.00",
// because the check uses 1.9685, not the shown figure. The messages are compared verbatim,
// spelling included.
TEST_F(PrintSetupTest, RefusesTextAndMarginsOutOfBoundsWithTheFocusBackOnTheEdit) {
    struct Case {
        int unit;
        int edit;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {1, LeftEdit, "abc", "Pleas enter number"},
        {1, BottomEdit, "6", "Value mast be in 0.00...5.00"},
        {0, RightEdit, "1.98", "Value mast be in 0.00...2.00"}, // the bound is 5 / 2.54 = 1.9685
        {1, TopEdit, "-0.1", "Value mast be in 0.00...5.00"},
    };
    for (const Case& c : cases) {
        // The list is cleared for each case so that each case counts only its own message.
        answered.clear();
        QWidget* focused = nullptr;
        bool stayedOpen = false;
        const int result = Open([&](TPrintSetupF& d) {
            d.UnitsComboBox->setCurrentIndex(c.unit);
            d.MarginEdits[c.edit]->setText(c.typed);
            AnswerNext(&d, [](QDialog* box) { box->accept(); });
            Click(&d, "OKButton");
            // The visibility and focus are read inside `drive` because the Cancel below closes the
            // dialog.
            stayedOpen = d.isVisible();
            focused = d.focusWidget();
            EXPECT_EQ(focused, d.MarginEdits[c.edit]) << c.typed;
            Click(&d, "CancelButton");
        });
        EXPECT_EQ(result, mrCancel) << c.typed;
        EXPECT_TRUE(stayedOpen) << c.typed;
        ASSERT_EQ(answered.size(), 1u) << c.typed;
        EXPECT_EQ(answered[0], c.message);
    }
    // The refused "6" for the bottom edit never reached the options.
    EXPECT_DOUBLE_EQ(Options().GetFloat("bottomMargin"), 1.5);
}

TEST_F(PrintSetupTest, LeavingAnEditThatHoldsNoNumberSaysSo) {
    Open([&](TPrintSetupF& d) {
        // "1,2x" fails because of the trailing letter. A comma alone is read as a decimal mark, as
        // the OK test shows with "1,25".
        d.MarginEdits[TopEdit]->setText("1,2x");
        AnswerNext(&d, [](QDialog* box) { box->accept(); });
        // Sending the FocusOut event directly starts the edit's check without moving the real
        // focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d.MarginEdits[TopEdit], &out);
        Click(&d, "CancelButton");
    });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], "Pleas enter number");
}

TEST_F(PrintSetupTest, OkInInchesStoresCentimetresTheUnitTheFontAndTheEffects) {
    // The effect switches are preset to the opposite of what the dialog sets, so the stored values
    // prove that OK wrote them.
    Options().SetBool("whiteBackGround", true);
    Options().SetBool("BlackOrWhitePrint", false);
    const int result = Open([&](TPrintSetupF& d) {
        d.UnitsComboBox->setCurrentIndex(0);
        const char* inches[] = {"0.5", "1,25", "0.75", "1.9"};
        for (size_t i = 0; i < 4; ++i)
            d.MarginEdits[i]->setText(inches[i]);
        TFontDesc font = d.FontPanel->Font();
        font.Name = "DejaVu Serif";
        font.Size = 13;
        d.FontPanel->SetFont(font);
        d.WBCheckBox->setChecked(false);
        d.BorWCheckBox->setChecked(true);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    // The inches typed are stored in centimetres, for example 0.5 × 2.54 = 1.27. The comma in
    // "1,25" reads as a decimal mark.
    EXPECT_DOUBLE_EQ(Options().GetFloat("topMargin"), 0.5 * 2.54);
    EXPECT_DOUBLE_EQ(Options().GetFloat("bottomMargin"), 1.25 * 2.54);
    EXPECT_DOUBLE_EQ(Options().GetFloat("leftMargin"), 0.75 * 2.54);
    EXPECT_DOUBLE_EQ(Options().GetFloat("rightMargin"), 1.9 * 2.54);
    EXPECT_EQ(Options().GetInt("MarginUnit"), 0);
    EXPECT_EQ(Options().GetFont("chartPrHeaderFont").Name, "DejaVu Serif");
    EXPECT_EQ(Options().GetFont("chartPrHeaderFont").Size, 13);
    EXPECT_FALSE(Options().GetBool("whiteBackGround"));
    EXPECT_TRUE(Options().GetBool("BlackOrWhitePrint"));
}

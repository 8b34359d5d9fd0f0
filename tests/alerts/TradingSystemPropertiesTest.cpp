// The output properties of a trading system: one output's pages, its checks and what OK writes.
#include "TradingDialogsFixture.h"

#include "alerts/TradingSystem.h"
#include "alerts/ui/TradingSystemProperties.h"
#include "alerts/ui/TradingSystemPropertiesFrame.h"
#include "core/ui/LayoutDialog.h"
#include "support/DialogTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// A definition "Sys1" with the outputs "Buy" and "Sell".
class OutputPropertiesTest : public TradingDialogsTest {
protected:
    // Output 0 is "Buy" and output 1 is "Sell"; Buy's IndicatorFrameID "3" is what later shows as
    // "Addition Frame 3" in the placement list.
    OutputPropertiesTest() {
        system.SigName = "Sys1";
        AddOutput(system.TradingOutputs(), "Buy", true).IndicatorFrameID = "3";
        AddOutput(system.TradingOutputs(), "Sell", true);
    }
    // This returns a reference into the system's own outputs, so edits made through it change the
    // definition that SaveToPoint checks names against.
    TTradingSystemPointDescriptor& Buy() { return system.TradingOutputs().Output(0); }

    TtradingSystem system;
    TTradingSystemPropertiesFrame frame;
};

} // namespace

// Each case works on a fresh copy of Buy, so a refused name from one case cannot carry into the
// next.
TEST_F(OutputPropertiesTest, VarNameChecksRefuseAndLeaveThePointUntouched) {
    struct Case {
        const char* typed;
        const char* message; // none: accepted
    };
    // The cases are an empty name, a leading digit, and "sELL", which clashes with the other
    // output regardless of case; "BUY" is accepted because the clash check does not count the
    // output being edited.
    for (const Case c : {Case{"", "Korvane: Output variable name can't be empty"},
                         Case{"9lives", "Korvane: Output variable name includes bad characters"},
                         Case{"sELL", "Korvane: Output variable sELL alredy exist"}, Case{"BUY", nullptr}}) {
        TTradingSystemPointDescriptor point;
        // Assign copies Buy into a separate point, so SaveToPoint writes to the copy and leaves
        // the system's output alone.
        point.Assign(Buy());
        messages.clear();
        frame.LoadFromPoint(point);
        frame.VarNameEdit->setText(QString::fromLatin1(c.typed));
        // SaveToPoint returns true only when it accepts the point.
        EXPECT_EQ(frame.SaveToPoint(point, &system), c.message == nullptr) << c.typed;
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        // A refusal leaves VarName at "Buy"; only an accepted save writes the typed text.
        EXPECT_EQ(point.VarName, c.message ? "Buy" : "BUY") << c.typed;
    }
}

// A lower-case "s" loads as SELL, but saving with no control touched keeps "s" and reports no
// change; only a real edit rewrites the side, and then always in upper case.
TEST_F(OutputPropertiesTest, UnchangedOutputStaysAsItWasEvenWithALowerCaseSide) {
    Buy().Action.BS = "s";
    frame.LoadFromPoint(Buy());
    EXPECT_EQ(frame.TradeActionCombo->currentText(), "SELL");
    EXPECT_EQ(frame.PlacementCombo->currentText(), "Addition Frame 3");
    ASSERT_TRUE(frame.SaveToPoint(Buy(), &system));
    EXPECT_FALSE(frame.Changed());
    EXPECT_EQ(Buy().Action.BS, "s");

    frame.TradersRange->setValue(7);
    // Index 1 of the action combo saves as "B".
    frame.TradeActionCombo->setCurrentIndex(1);
    ASSERT_TRUE(frame.SaveToPoint(Buy(), &system));
    EXPECT_TRUE(frame.Changed());
    EXPECT_EQ(Buy().Action.BS, "B");
    EXPECT_EQ(Buy().Action.traderRange, 7);
}

// The first checks pin the controls' built-in limits. An IndicatorFrameID beyond the six
// placements selects index -1, and saving that selection writes "-1".
TEST_F(OutputPropertiesTest, PlacementBeyondTheListChoosesNothingAndSavesMinusOne) {
    EXPECT_EQ(frame.PlacementCombo->count(), 6);
    EXPECT_EQ(frame.TradersRange->maximum(), 99);
    EXPECT_EQ(frame.EachTickCount->minimum(), 1);
    EXPECT_EQ(frame.EachTickCount->maximum(), 1024);
    Buy().IndicatorFrameID = "7";
    frame.LoadFromPoint(Buy());
    EXPECT_EQ(frame.PlacementCombo->currentIndex(), -1);
    ASSERT_TRUE(frame.SaveToPoint(Buy(), &system));
    EXPECT_EQ(Buy().IndicatorFrameID, "-1");
}

TEST_F(OutputPropertiesTest, StandardSoundEmptiesTheFileAndIsSavedWithItsFlag) {
    Buy().AlertSoundFile = "/tmp/mine.wav";
    frame.LoadFromPoint(Buy());
    EXPECT_TRUE(frame.UserSound->isChecked());
    EXPECT_EQ(frame.SoundFileEdit->text(), "/tmp/mine.wav");
    EXPECT_FALSE(frame.StandardSoundCombo->isEnabled());
    ASSERT_GT(frame.StandardSoundCombo->count(), 0) << "the seeded sounds";
    // Choosing the standard sound clears and disables the file field; saving then stores the flag
    // and the combo's text as the sound file.
    frame.StandardSound->click();
    EXPECT_TRUE(frame.SoundFileEdit->text().isEmpty());
    EXPECT_FALSE(frame.SoundFileEdit->isEnabled());
    frame.StandardSoundCombo->setCurrentText("ordercreated.wav");
    ASSERT_TRUE(frame.SaveToPoint(Buy(), &system));
    EXPECT_TRUE(Buy().AlertStandardSoundFlag);
    EXPECT_EQ(Buy().AlertSoundFile, "ordercreated.wav");
}

// A default-constructed point loads the frame's defaults and counts as changed once saved.
TEST_F(OutputPropertiesTest, ANewOutputGetsDefaultsAndCountsAsChanged) {
    TTradingSystemPointDescriptor point;
    frame.LoadFromPoint(point);
    EXPECT_EQ(frame.AlertMessageEdit->text(), "Alert message");
    EXPECT_TRUE(frame.TrendVerLines->isChecked());
    EXPECT_EQ(frame.PlacementCombo->currentText(), "Price Frame");
    // A name is needed here because an empty name is refused.
    frame.VarNameEdit->setText("Exit");
    ASSERT_TRUE(frame.SaveToPoint(point, &system));
    EXPECT_TRUE(frame.Changed());
    EXPECT_EQ(point.Graphic, "O");
    EXPECT_EQ(point.TrendLabel, "T");
}

TEST_F(OutputPropertiesTest, TheDialogShowsEveryPageOrTheAskedOnesAndKeepsOpenOnARefusal) {
    const int pages[] = {TTradingSystemPropertiesFrame::AllPages, 63};
    for (int bits : pages) {
        // `changed` starts true, so the final EXPECT_FALSE shows that EditPointEx wrote it.
        bool changed = true;
        std::string title;
        int shown = 0;
        const int result = RunModal(
            [&] {
                // The checks treat AllPages as 0x7F. The first pass is editable and shows seven
                // tabs; the 63 pass makes the name read-only and shows six.
                return TTradingSystemProperties::EditPointEx(Buy(), &system, bits, bits != 0x7F, changed);
            },
            [&](QDialog* d) {
                title = d->windowTitle().toStdString();
                auto* tabs = d->findChild<QTabWidget*>("PageControl");
                for (int i = 0; i < tabs->count(); ++i)
                    shown += tabs->isTabVisible(i) ? 1 : 0;
                auto* name = d->findChild<QLineEdit*>("VarNameEdit");
                EXPECT_EQ(name->isReadOnly(), bits != 0x7F);
                // Only the editable pass takes screenshots and tries the duplicate "Sell". OK then
                // refuses and keeps the dialog open; restoring "Buy" lets the second click close
                // it.
                if (bits == 0x7F) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        tabs->setCurrentIndex(i);
                        Shot(d, ("output-properties-" + std::to_string(i + 1)).c_str());
                    }
                    name->setText("Sell");
                    Click(d, "OKButton");
                    EXPECT_TRUE(d->isVisible());
                    name->setText("Buy");
                }
                Click(d, "OKButton");
            });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(title, "Sys1 / Buy signal");
        EXPECT_EQ(shown, bits == 0x7F ? 7 : 6);
        EXPECT_FALSE(changed);
    }
    // Across both passes only one message appears, the one from the duplicate name.
    EXPECT_EQ(messages, std::vector<std::string>{"Korvane: Output variable Sell alredy exist"});
}

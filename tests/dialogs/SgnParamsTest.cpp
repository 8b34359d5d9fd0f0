// "Indicator properties": the output lines it edits, the options their defaults go to, and the
// width it waits for on every close.
#include "dialogs/DialogsFixture.h"

#include "core/ui/ColorButton.h"
#include "dialogs/SgnParams.h"
#include "script/Signal.h"
#include "settings/Prop.h"
#include "settings/TreePrList.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace korvane;
using namespace korvane::test;

namespace {

// A definition with these output names (display names "Line 0", "Line 1", …).
std::unique_ptr<TSignal> Definition(const std::vector<std::string>& names) {
    // Builds a user signal with one output per name. Each output has display name "Line i", width
    // 2 and colour 0x101010, the values the checks below compare against.
    auto d = TSignal::CreateUser();
    d->ID = "{Bands}";
    for (size_t i = 0; i < names.size(); ++i) {
        TsignalPointDescriptor& output = d->Outputs->AddOutput("");
        output.VarName = names[i];
        output.DisplayName = "Line " + std::to_string(i);
        output.Width = 2;
        output.Color = 0x101010;
    }
    return d;
}

class SgnParamsTest : public DialogsTest {
protected:
    // Opens the dialog modally with the defaults flag, the signal and the options tree, and
    // returns the dialog's result. `drive` must close the dialog.
    int Open(bool defaults, TSignal& instance, TtreePrList* options, const std::function<void(TSgnParams&)>& drive) {
        return RunModal([&] { return ShowSgnParams(defaults, nullptr, &instance, options); },
                        [&](QDialog* d) {
                            auto* dialog = qobject_cast<TSgnParams*>(d);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
};

} // namespace

TEST_F(SgnParamsTest, DefaultsGoToTheOptionsOfEachOutputThatExist) {
    // The second output's name is blank. Its option keys use its index instead, as in prefix +
    // "1Color".
    auto definition = Definition({"Upper", " "});
    const std::string prefix = "Signal" + definition->GetIDAsIdent() + "Point";
    TtreePrList root;
    root.AddTop(prefix + "UpperColor", "", {}, std::make_unique<TcolorDef>(0));
    root.AddTop(prefix + "UpperLineWidth", "", {}, std::make_unique<TintDef>(1, 1, 5));
    root.AddTop(prefix + "UpperLineStyle", "", {}, std::make_unique<TpsDef>(0, 0, 5));
    // Output 1 has only a colour option. The width and style chosen for it have no key to go to.
    root.AddTop(prefix + "1Color", "", {}, std::make_unique<TcolorDef>(0)); // no width or style option
    const int result = Open(true, *definition, &root, [](TSgnParams& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Indicator properties");
        EXPECT_FALSE(d.Buttons.Default->isVisible());
        ASSERT_EQ(d.PointListBox->count(), 2);
        EXPECT_EQ(d.PointListBox->item(0)->text().toStdString(), "Line 0");
        // Width 2 shows at combo index 1, so index i stands for width i + 1; index 3 is stored as
        // 4 below.
        EXPECT_EQ(d.WidthsComboBoxEx->currentIndex(), 1);
        Shot(&d, "indicator-lines");
        // QColor(0x30, 0x20, 0x10) is stored as TColor 0x102030: red lands in the lowest byte,
        // blue in the highest.
        d.ColorBox->PickColor(QColor(0x30, 0x20, 0x10));
        d.WidthsComboBoxEx->setCurrentIndex(3);
        d.PsComboBox->setCurrentIndex(2);
        // Switching rows keeps each line's edits inside the dialog. Row 1 shows its own width, and
        // row 0 comes back with the chosen index 3.
        d.PointListBox->setCurrentRow(1);
        EXPECT_EQ(d.WidthsComboBoxEx->currentIndex(), 1) << "the second line shows its own width";
        d.ColorBox->PickColor(QColor(0x60, 0x50, 0x40));
        d.PointListBox->setCurrentRow(0);
        EXPECT_EQ(d.WidthsComboBoxEx->currentIndex(), 3) << "the first line kept what was chosen";
        Click(&d, "OKButton");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(root.GetColor(prefix + "UpperColor"), TColor(0x102030));
    EXPECT_EQ(root.GetInt(prefix + "UpperLineWidth"), 4);
    EXPECT_EQ(root.GetInt(prefix + "UpperLineStyle"), 2);
    EXPECT_EQ(root.GetColor(prefix + "1Color"), TColor(0x405060)) << "a blank name keys the line by its number";
    // In defaults mode only the options tree is written; output 0 of the definition keeps width 2.
    EXPECT_EQ(definition->GetOutputWidth(0), 2) << "defaults mode leaves the definition alone";
}

TEST_F(SgnParamsTest, ObjectModeWritesTheFirstEightLinesOnly) {
    auto instance = Definition({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    // Width 0 is shown as "Width1" and written back as 1 on OK.
    instance->SetOutputWidth(0, 0);
    Open(false, *instance, nullptr, [](TSgnParams& d) {
        ASSERT_EQ(d.PointListBox->count(), 9);
        EXPECT_EQ(d.WidthsComboBoxEx->currentText().toStdString(), "Width1") << "width 0";
        EXPECT_TRUE(d.Buttons.Default->isVisible());
        // Row 8 gets width index 4 and red, but only rows 0..7 are written. Row 7's index 2
        // becomes width 3, while row 8 keeps width 2 and 0x101010.
        d.PointListBox->setCurrentRow(8);
        d.WidthsComboBoxEx->setCurrentIndex(4);
        d.ColorBox->PickColor(QColor(0xFF, 0, 0));
        d.PointListBox->setCurrentRow(7);
        d.WidthsComboBoxEx->setCurrentIndex(2);
        Click(&d, "OKButton");
    });
    EXPECT_EQ(instance->GetOutputWidth(0), 1) << "Width1 is stored as 1";
    EXPECT_EQ(instance->GetOutputWidth(7), 3);
    EXPECT_EQ(instance->GetOutputWidth(8), 2) << "the ninth line is never changed";
    EXPECT_EQ(instance->GetOutputColor(8), 0x101010u);

    // Cancel writes nothing.
    Open(false, *instance, nullptr, [](TSgnParams& d) {
        // Width index 4 would give 5, but Cancel writes nothing; output 0 stays 1.
        d.WidthsComboBoxEx->setCurrentIndex(4);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(instance->GetOutputWidth(0), 1);
}

TEST_F(SgnParamsTest, WithoutOutputsEveryCloseWaitsForAWidth) {
    auto instance = Definition({});
    const int result = Open(false, *instance, nullptr, [&](TSgnParams& d) {
        EXPECT_EQ(d.PointListBox->count(), 0);
        // With no outputs the width combo starts empty. Both OK and Cancel raise the width message
        // and keep the dialog open, giving two answered entries.
        for (const char* button : {"OKButton", "CancelButton"}) {
            AnswerNext(&d, [](QDialog* box) { box->accept(); });
            Click(&d, button);
            ASSERT_TRUE(d.isVisible()) << button;
        }
        // Once a width is chosen, Cancel closes with mrCancel.
        d.WidthsComboBoxEx->setCurrentIndex(0);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(answered, (std::vector<std::string>(2, "Line width mast be in 0..10")));
}

// The script editor frame's parameter and output lists: their operations and the checks of a store.
#include "ScriptEditorFixture.h"
#include "alerts/TradingSystem.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "support/DialogTestKit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::Answer;
using korvane::test::AnswerModalsInTurn;
using korvane::test::ComboTexts;
using korvane::test::NewIndicator;
using korvane::test::ScriptEditorFrameFixture;

// The fixture's new indicator already holds Period, so a new parameter makes two, typed integer
// and named with the no_name_ prefix. " period " is expected to clash with Period, so the
// duplicate check ignores case and outer spaces, while the message keeps the name as typed.
TEST_F(ScriptEditorFrameFixture, ParameterStoresRefuseDuplicatesAndBadNumbers) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    frame.NewParamButtonClick();
    EXPECT_TRUE(frame.Modified());
    EXPECT_EQ(d->Parameters.Count(), 2);
    EXPECT_EQ(frame.ParamTypeComboBox->currentText(), "integer");
    EXPECT_EQ(frame.paramNameEdit->text().left(8), "no_name_");
    frame.paramNameEdit->setText(" period ");
    // Every store expected to show a message box needs an answerer in place first, or the modal
    // box would wait for a user. Each answerer here holds one answer and records the box's text
    // into answered.
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_EQ(answered, std::vector<std::string>{"Input variable  period  alredy exist"});

    // ParamTypeComboBoxChange applies the chosen type to the selected parameter. That is why item
    // 1 is a TboundDoubleSP once the store succeeds with 1 <= 2 <= 3.
    frame.ParamTypeComboBox->setCurrentIndex(3); // float (with bounds)
    frame.ParamTypeComboBoxChange();
    frame.paramNameEdit->setText("ratio");
    frame.minBoundsEdit->setText("1");
    frame.maxBoundsEdit->setText("3");
    frame.defValueEdit->setText("2");
    ASSERT_TRUE(frame.StoreSelectedParam());
    const auto* ratio = dynamic_cast<const TboundDoubleSP*>(d->Parameters.GetItem(1));
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->Name, "ratio");

    answered.clear();
    // A minimum that is not a number is refused, and the stored minimum 1 is left as it was.
    frame.minBoundsEdit->setText("x");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_DOUBLE_EQ(ratio->MinValue, 1) << "bounds kept";
    frame.minBoundsEdit->setText("1");
    // With the bounds valid again, 0.5 lies below 1 and is refused with the range shown to four
    // decimals. answered still holds the first message because it was cleared only before the bad
    // bound.
    frame.defValueEdit->setText("0.5");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_EQ(answered, (std::vector<std::string>{"Pleas enter valid float value",
                                                  "Value mast be between \"1.0000\"..... \"3.0000\""}));

    answered.clear();
    frame.defValueEdit->setText("2");
    frame.StoreSelectedParam();
    // On the integer parameter a bound of 2.5 is refused as not being an integer.
    frame.vstParams->setCurrentItem(frame.vstParams->topLevelItem(0)); // the bounded integer
    frame.minBoundsEdit->setText("2.5");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_EQ(answered, std::vector<std::string>{"Pleas enter valid integer value"});
}

TEST_F(ScriptEditorFrameFixture, ATypeChangeKeepsTheNamesAndOnlyAnEnumerationOffersItsItems) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    frame.paramDNameEdit->setText("Smoothing");
    frame.StoreParamNames();
    // Only the display name was stored before the loop; the checks after the loop show that trying
    // every type keeps both names, and that only Enumeration enables the item button.
    for (int type = 0; type < frame.ParamTypeComboBox->count(); ++type) {
        frame.ParamTypeComboBox->setCurrentIndex(type);
        frame.ParamTypeComboBoxChange();
        EXPECT_EQ(frame.ItemSpeedButton->isEnabled(), frame.ParamTypeComboBox->currentText() == "Enumeration")
            << type;
    }
    // isVisibleTo judges visibility against the tab sheet, so the check works although the frame
    // is never shown. Type 5 shows ILPanel with these six choices in place of the default value
    // edit.
    frame.ParamTypeComboBox->setCurrentIndex(5);
    frame.ParamTypeComboBoxChange();
    EXPECT_EQ(d->Parameters.GetItem(0)->Name, "Period");
    EXPECT_EQ(d->Parameters.GetItem(0)->DisplayName, "Smoothing");
    EXPECT_EQ(ComboTexts(frame.ILComboBox),
              (QStringList{"Simple", "Weighted", "Exponential", "Sine weighted", "Triangular", "End point"}));
    EXPECT_TRUE(frame.ILPanel->isVisibleTo(frame.inputParamsTabSheet));
    EXPECT_FALSE(frame.defValueEdit->isVisibleTo(frame.inputParamsTabSheet));
}

TEST_F(ScriptEditorFrameFixture, MovingAndDeletingParametersKeepsTreeAndListInStep) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    frame.NewParamButtonClick();
    frame.paramNameEdit->setText("Shift");
    frame.paramDNameEdit->setText("Shift");
    // Clearing the flag first makes the later Modified come from the move alone.
    frame.ClearModified();
    // Moving the selected second parameter up puts it first in both the list and the tree and
    // keeps it selected. The name Shift was only typed, so the move stores the pending edit before
    // reordering.
    frame.inpMoveUpButtonClick();
    EXPECT_TRUE(frame.Modified()) << "a new order is an edit";
    EXPECT_EQ(d->Parameters.GetItem(0)->Name, "Shift");
    EXPECT_EQ(frame.vstParams->topLevelItem(0)->text(0), "Shift");
    EXPECT_EQ(frame.vstParams->currentItem(), frame.vstParams->topLevelItem(0));
    // Deleting the selected Shift selects the remaining Period and loads its name. Deleting that
    // too empties the tree and disables the edits.
    frame.deleteParamButtonClick();
    EXPECT_EQ(d->Parameters.Count(), 1);
    EXPECT_EQ(frame.paramNameEdit->text(), "Period");
    frame.deleteParamButtonClick();
    EXPECT_EQ(frame.vstParams->topLevelItemCount(), 0);
    EXPECT_FALSE(frame.paramNameEdit->isEnabled());
}

TEST_F(ScriptEditorFrameFixture, OutputStoresRefuseDuplicatesEmptyNamesAndNoWidth) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    // The indicator already holds one output, which the name line clashes with, so a new output
    // makes two and is named Out.
    frame.NewButtonClick();
    EXPECT_EQ(frame.outNedit->text(), "Out");
    EXPECT_EQ(frame.ExpertsListBox->count(), 2);
    // The three refusals are for a name clashing with line, an empty name, and no width chosen
    // (index -1). Each refusal is answered by its own answerer.
    frame.outNedit->setText("line");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedOutput());
    frame.outNedit->setText("");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedOutput());
    frame.outNedit->setText("Signal");
    frame.WidthsComboBoxEx->setCurrentIndex(-1);
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedOutput());
    EXPECT_EQ(answered, (std::vector<std::string>{"Output variable line alredy exist",
                                                  "Output variable name can't be empty",
                                                  "Line width mast be in 0..10"}));
    frame.WidthsComboBoxEx->setCurrentIndex(0);
    // Blue, picked as red 0, green 0, blue 255, is stored as 0xFF0000, with blue in the high byte
    // and red in the low byte.
    frame.ColorBox->PickColor(QColor(0, 0, 255));
    EXPECT_TRUE(frame.StoreSelectedOutput());
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "Signal");
    EXPECT_EQ(d->GetOutput(1).Color, 0xFF0000u) << "kept as BGR";

    // The new output goes last at row 2. Moving it up puts it at row 1, and its typed name Hist is
    // stored on the way.
    frame.NewButtonClick();
    frame.outNedit->setText("Hist");
    frame.outMoveUpButtonClick();
    EXPECT_EQ(d->GetOutput(1).VarName, "Hist");
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "Hist");
    // Deleting the selected last row moves the selection to the row that is now last. Two more
    // deletes remove Hist and line.
    frame.ExpertsListBox->SetItemIndex(2);
    frame.DeleteButtonClick();
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 1) << "the new last";
    EXPECT_EQ(frame.outNedit->text(), "Hist");
    frame.DeleteButtonClick();
    frame.DeleteButtonClick();
    EXPECT_EQ(d->GetOutputCount(), 0);
    EXPECT_FALSE(frame.outNedit->isEnabled());
}

// A trading system's outputs are not edited in the frame's fields. New, Edit and a double click
// each open a dialog, and only an OK that changes something marks the frame modified.
TEST_F(ScriptEditorFrameFixture, TradingSystemOutputsAreMadeAndEditedInTheOutputPropertiesDialog) {
    TtradingSystem system;
    system.SigName = "Cross";
    system.ShortName = "Cross";
    system.Standard = false;
    system.Outputs->Add(std::make_unique<TTradingSystemPointDescriptor>());
    system.TradingOutputs().Output(0).VarName = "Buy";
    Open(system, true);

    std::vector<std::string> shown; // the Var name each dialog opened with
    // Each answer types the Var name when given, then clicks.
    auto typeAndClick = [&shown](const char* varName, const char* button) {
        // Each answer records the name its dialog opened with, calls Shot with a name numbered by
        // that count, types varName unless it is null, and clicks the named button.
        return [&shown, varName, button](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>("VarNameEdit");
            shown.push_back(name->text().toStdString());
            korvane::test::Shot(d, ("script-editor-output-" + std::to_string(shown.size())).c_str());
            if (varName)
                name->setText(QString::fromLatin1(varName));
            korvane::test::Click(d, button);
        };
    };
    // Answers are used in order: the first New is cancelled, and the second is confirmed with the
    // name Exit.
    answering = AnswerModalsInTurn({typeAndClick("Exit", "CancelButton"), typeAndClick("Exit", "OKButton")});
    frame.NewButton->click();
    EXPECT_EQ(system.GetOutputCount(), 1) << "Cancel adds nothing";
    EXPECT_FALSE(frame.Modified());
    frame.NewButton->click();
    ASSERT_EQ(system.GetOutputCount(), 2);
    TTradingSystemPointDescriptor& exit = system.TradingOutputs().Output(1);
    EXPECT_EQ(exit.VarName, "Exit");
    EXPECT_EQ(exit.Graphic, "O") << "the dialog's defaults";
    EXPECT_EQ(korvane::test::ListTexts(frame.ExpertsListBox), (QStringList{"Buy", "Exit"}));
    EXPECT_TRUE(frame.Modified());

    // AlertMessage is set straight on the output so the later edit can be seen to keep it.
    frame.ClearModified();
    exit.AlertMessage = "Leave now";
    frame.ExpertsListBox->SetItemIndex(1);
    // Three dialogs follow: Edit with Cancel, Edit with OK and no typing, then the double click
    // typing Quit.
    answering = AnswerModalsInTurn({typeAndClick("Quit", "CancelButton"), typeAndClick(nullptr, "OKButton"),
                                    typeAndClick("Quit", "OKButton")});
    frame.EditButton->click();
    frame.EditButton->click();
    EXPECT_EQ(exit.VarName, "Exit") << "Cancel, then OK without a change";
    EXPECT_FALSE(frame.Modified());
    emit frame.ExpertsListBox->itemDoubleClicked(frame.ExpertsListBox->item(1));
    EXPECT_EQ(exit.VarName, "Quit");
    EXPECT_EQ(exit.AlertMessage, "Leave now") << "the rest of the output kept";
    EXPECT_EQ(korvane::test::ListTexts(frame.ExpertsListBox), (QStringList{"Buy", "Quit"}));
    EXPECT_EQ(system.GetOutputCount(), 2);
    EXPECT_TRUE(frame.Modified());
    // Both New dialogs opened empty, and all three edits opened with Exit because neither earlier
    // edit changed it.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "", "Exit", "Exit", "Exit"}));
}

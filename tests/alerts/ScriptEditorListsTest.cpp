// The script editor frame's parameter and output lists: their operations and the checks of a store.
#include "ScriptEditorFixture.h"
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

TEST_F(ScriptEditorFrameFixture, ParameterStoresRefuseDuplicatesAndBadNumbers) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    frame.NewParamButtonClick();
    EXPECT_TRUE(frame.Modified());
    EXPECT_EQ(d->Parameters.Count(), 2);
    EXPECT_EQ(frame.ParamTypeComboBox->currentText(), "integer");
    EXPECT_EQ(frame.paramNameEdit->text().left(8), "no_name_");
    frame.paramNameEdit->setText(" period ");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_EQ(answered, std::vector<std::string>{"Input variable  period  alredy exist"});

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
    frame.minBoundsEdit->setText("x");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_DOUBLE_EQ(ratio->MinValue, 1) << "bounds kept";
    frame.minBoundsEdit->setText("1");
    frame.defValueEdit->setText("0.5");
    answering = AnswerModalsInTurn(answered, {Answer(0)});
    EXPECT_FALSE(frame.StoreSelectedParam());
    EXPECT_EQ(answered, (std::vector<std::string>{"Pleas enter valid float value",
                                                  "Value mast be between \"1.0000\"..... \"3.0000\""}));

    answered.clear();
    frame.defValueEdit->setText("2");
    frame.StoreSelectedParam();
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
    for (int type = 0; type < frame.ParamTypeComboBox->count(); ++type) {
        frame.ParamTypeComboBox->setCurrentIndex(type);
        frame.ParamTypeComboBoxChange();
        EXPECT_EQ(frame.ItemSpeedButton->isEnabled(), frame.ParamTypeComboBox->currentText() == "Enumeration")
            << type;
    }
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
    frame.ClearModified();
    frame.inpMoveUpButtonClick();
    EXPECT_TRUE(frame.Modified()) << "a new order is an edit";
    EXPECT_EQ(d->Parameters.GetItem(0)->Name, "Shift");
    EXPECT_EQ(frame.vstParams->topLevelItem(0)->text(0), "Shift");
    EXPECT_EQ(frame.vstParams->currentItem(), frame.vstParams->topLevelItem(0));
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
    frame.NewButtonClick();
    EXPECT_EQ(frame.outNedit->text(), "Out");
    EXPECT_EQ(frame.ExpertsListBox->count(), 2);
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
    frame.ColorBox->PickColor(QColor(0, 0, 255));
    EXPECT_TRUE(frame.StoreSelectedOutput());
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "Signal");
    EXPECT_EQ(d->GetOutput(1).Color, 0xFF0000u) << "kept as BGR";

    frame.NewButtonClick();
    frame.outNedit->setText("Hist");
    frame.outMoveUpButtonClick();
    EXPECT_EQ(d->GetOutput(1).VarName, "Hist");
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "Hist");
    frame.ExpertsListBox->SetItemIndex(2);
    frame.DeleteButtonClick();
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 1) << "the new last";
    EXPECT_EQ(frame.outNedit->text(), "Hist");
    frame.DeleteButtonClick();
    frame.DeleteButtonClick();
    EXPECT_EQ(d->GetOutputCount(), 0);
    EXPECT_FALSE(frame.outNedit->isEnabled());
}

// The enumeration editor and the editing-password question.
#include "alerts/ui/EnumEditor.h"
#include "alerts/ui/IndicatorPasswdDialog.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/LayoutDialog.h"
#include "script/Signal.h"
#include "script/SignalProperty.h"
#include "support/DialogTestKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::AnswerModalsInTurn;
using korvane::test::ListTexts;
using korvane::test::RunModal;

namespace {

// Returns an answerer that closes whatever dialog it gets with the given result code, for prompts
// the test only needs to record and dismiss.
std::function<void(QDialog*)> Press(int result) {
    return [result](QDialog* d) { d->done(result); };
}

// Builds a fresh enumeration parameter holding Up, Down and Flat, so each test edits its own copy
// and the editor opens on Up.
std::unique_ptr<TIntegerInListSP> Directions() {
    auto p = TIntegerInListSP::CreateWithItems("enumeration", {"Up", "Down", "Flat"});
    p->Name = "dir";
    p->DisplayName = "Direction";
    return p;
}

} // namespace

// While the name field holds a rejected name, every action that would leave the current item is
// refused with the same message. Changing the row, New, Move Down and OK each raise one prompt and
// change nothing, and a result of 0 shows the editor never closed.
TEST(EnumEditor, ABadNameHoldsSelectionNewMovesAndOk) {
    std::vector<std::string> answered;
    std::unique_ptr<QTimer> answering;
    auto p = Directions();
    TEnumEditor editor(nullptr);
    editor.SetParameter(p.get());
    EXPECT_EQ(editor.nameEdit->text(), "Up");
    editor.nameEdit->setText("1x");
    // One answer is queued per refused action below, and each records the text it dismisses, so
    // four identical messages are expected.
    answering = AnswerModalsInTurn(answered, {Press(0), Press(0), Press(0), Press(0)});
    editor.namesListBox->SetItemIndex(2);
    editor.NewParamButtonClick();
    editor.inpMoveDownButtonClick();
    editor.done(QDialog::Accepted);
    EXPECT_EQ(answered, std::vector<std::string>(4, "Invalid enumeration variable name 1x"));
    EXPECT_EQ(editor.namesListBox->currentRow(), 0);
    EXPECT_EQ(ListTexts(editor.namesListBox), (QStringList{"Up", "Down", "Flat"}));
    EXPECT_EQ(editor.result(), 0) << "still open";

    answered.clear();
    // down differs from the existing Down only in case, yet New reports it as a duplicate, so the
    // name check ignores case.
    editor.nameEdit->setText("down");
    answering = AnswerModalsInTurn(answered, {Press(0)});
    editor.NewParamButtonClick();
    EXPECT_EQ(answered, std::vector<std::string>{"Enumeration variable name down alredy exists"});

    // With a valid name, Move Down first writes Rise over Up and then swaps it with the row below,
    // and the selection follows it to row 1.
    editor.nameEdit->setText("Rise");
    editor.inpMoveDownButtonClick();
    EXPECT_EQ(p->Items, (std::vector<std::string>{"Down", "Rise", "Flat"}));
    EXPECT_EQ(editor.namesListBox->currentRow(), 1);
    // Of three New clicks only the first two add an item; the third is refused because NewValue
    // already exists, leaving five items.
    editor.NewParamButtonClick();
    editor.NewParamButtonClick();
    answered.clear();
    answering = AnswerModalsInTurn(answered, {Press(0)});
    editor.NewParamButtonClick();
    EXPECT_EQ(answered, std::vector<std::string>{"Enumeration variable name NewValue alredy exists"});
    EXPECT_EQ(p->Items.size(), 5u);
}

// Removing the only item empties the parameter and leaves the name field disabled and blank; New
// enables it again with the default name NewValue.
TEST(EnumEditor, DeletingTheLastNameDisablesTheFieldUntilNew) {
    auto p = TIntegerInListSP::CreateWithItems("enumeration", {"Only"});
    TEnumEditor editor(nullptr);
    editor.SetParameter(p.get());
    editor.deleteParamButtonClick();
    EXPECT_TRUE(p->Items.empty());
    EXPECT_FALSE(editor.nameEdit->isEnabled());
    EXPECT_EQ(editor.nameEdit->text(), "");
    editor.NewParamButtonClick();
    EXPECT_TRUE(editor.nameEdit->isEnabled());
    EXPECT_EQ(editor.nameEdit->text(), "NewValue");
    EXPECT_EQ(p->Items, std::vector<std::string>{"NewValue"});
}

// The frame's item button opens the enumeration editor on the loaded parameter; edits reach the
// parameter and the frame's combo box only when the editor closes with OK.
TEST(EnumEditor, TheFrameKeepsTheEditedItemsOnlyAfterOk) {
    auto d = TSignal::CreateUser();
    d->SigName = "Trend";
    d->ShortName = "Trend";
    d->Parameters.Add(Directions());
    TScriptEditorFrame frame(nullptr);
    frame.Localize();
    frame.PrepareLayout();
    frame.LoadDefinition(d.get());
    ASSERT_TRUE(frame.ItemSpeedButton->isEnabled());
    // Each answerer types Rise over the first item and closes with the given result, so the two
    // runs differ only in Cancel versus OK.
    auto rename = [](int result) {
        return [result](QDialog* dialog) {
            auto* editor = static_cast<TEnumEditor*>(dialog);
            editor->nameEdit->setText("Rise");
            editor->done(result);
        };
    };
    RunModal(
        [&] {
            frame.ItemSpeedButtonClick();
            return 0;
        },
        rename(QDialog::Rejected));
    const auto* p = static_cast<const TIntegerInListSP*>(d->Parameters.GetItem(0));
    EXPECT_EQ(p->Items, (std::vector<std::string>{"Up", "Down", "Flat"}));
    RunModal(
        [&] {
            frame.ItemSpeedButtonClick();
            return 0;
        },
        rename(QDialog::Accepted));
    EXPECT_EQ(p->Items, (std::vector<std::string>{"Rise", "Down", "Flat"}));
    // OK writes the rename into the parameter, and the combo box lists the new first name.
    EXPECT_EQ(frame.ILComboBox->itemText(0), "Rise");
}

// The second argument picks the wording, 1 for a trading system and 0 for an indicator. In the
// cases below the call returns true only for the matching password with the dialog accepted.
TEST(IndicatorPassword, TheQuestionNamesTheKindAndRefusesAWrongPassword) {
    std::vector<std::string> answered;
    std::unique_ptr<QTimer> answering;
    auto d = TSignal::CreateUser();
    d->SigName = "Breakout";
    d->SetEditPassword("s3cret");
    auto type = [](const char* password, int result) {
        return [password, result](QDialog* dialog) {
            auto* asked = static_cast<TIndicatorPasswdInputDialog*>(dialog);
            EXPECT_EQ(asked->windowTitle(), "Velmora");
            EXPECT_EQ(asked->IndicatorNameLabel->text(), "Breakout");
            asked->PasswordEdit->setText(password);
            asked->done(result);
        };
    };
    // S3cret differs from the stored password only in case and is refused, followed by an
    // Incorrect password! message answered with OK.
    answering = AnswerModalsInTurn(answered, {type("S3cret", QDialog::Accepted), Press(mrOk)});
    EXPECT_FALSE(ShowIndicatorPasswordDialog(*d, 1));
    // The recorded text runs the prompt, the kind, the indicator name and the field label
    // together.
    EXPECT_EQ(answered[0], "Trading system is password protected. Enter password to edit this trading system."
                           "Trading SystemBreakoutPassword");
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_NE(answered[1].find("Incorrect password!"), std::string::npos);

    answered.clear();
    answering = AnswerModalsInTurn(answered, {type("s3cret", QDialog::Accepted)});
    EXPECT_TRUE(ShowIndicatorPasswordDialog(*d, 0));
    EXPECT_EQ(answered[0], "Indicator has password protect. Input password for edit or clone this indicator."
                           "IndicatorBreakoutPassword");

    answered.clear();
    answering = AnswerModalsInTurn(answered, {type("s3cret", QDialog::Rejected)});
    EXPECT_FALSE(ShowIndicatorPasswordDialog(*d, 0));
    // Unlike a wrong password, Cancel raises no second message.
    EXPECT_EQ(answered.size(), 1u) << "Cancel says nothing";
}

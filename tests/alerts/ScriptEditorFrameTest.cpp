// The script editor frame: loading a definition, the two modes, and the checks before a save.
#include "alerts/ui/ScriptEditorFrame.h"
#include "ScriptEditorFixture.h"
#include "alerts/ScriptCaret.h"
#include "alerts/TradingSystem.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/LayoutDialog.h"
#include "support/DialogTestKit.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::Answer;
using korvane::test::AnswerModalsInTurn;
using korvane::test::NewIndicator;
using korvane::test::ScriptEditorFrameFixture;

TEST(ScriptCaret, OffsetsCountLineBreaksAsTwoAndColumnsInCharacters) {
    // The script holds "é" as two bytes.
    const std::string script = "a := 1;\r\n{\xC3\xA9} b := ;\r\n";
    const struct {
        int offset;
        int line;
        int column;
    } cases[] = {{0, 0, 0}, {7, 0, 7}, {9, 1, 0}, {18, 1, 8}, {-1, 0, 0}, {999, 2, 0}};
    for (const auto& c : cases) {
        const TScriptLineColumn at = ScriptOffsetToLineColumn(script, c.offset);
        EXPECT_EQ(at.Line, c.line) << c.offset;
        EXPECT_EQ(at.Column, c.column) << c.offset;
    }
    // Spaces, CR, LF and tabs all count as blanks; a string of only blanks counts in full.
    EXPECT_EQ(LeadingBlankCount(" \r\n\tx"), 4);
    EXPECT_EQ(LeadingBlankCount("  "), 2);
}

TEST_F(ScriptEditorFrameFixture, LoadingLeavesItUnmodifiedAndTheModeDecidesThePages) {
    auto indicator = NewIndicator("x := C;");
    // Placement 2 shows as "New frame".
    indicator->Placement = 2;
    Open(*indicator);
    EXPECT_FALSE(frame.Modified());
    EXPECT_FALSE(frame.SaveTBItem->isEnabled());
    EXPECT_EQ(VisibleTabs(), (QStringList{"Studies", "Input", "Output", "Horizontal line", "Script"}));
    EXPECT_TRUE(Shown("placementLabel"));
    EXPECT_TRUE(Shown("psevdoLabel"));
    EXPECT_FALSE(Shown("eventBaseLabel"));
    EXPECT_EQ(frame.placementComboBox->currentText(), "New frame");
    EXPECT_EQ(frame.paramNameEdit->text(), "Period");
    EXPECT_EQ(frame.minBoundsEdit->text(), "2");
    EXPECT_EQ(frame.outNedit->text(), "Line");
    // The width combo index is the width minus one: width 2 shows as index 1, and index 2 later
    // saves width 3.
    EXPECT_EQ(frame.WidthsComboBoxEx->currentIndex(), 1);
    EXPECT_EQ(frame.ScriptEditor->text(), "x := C;");
    // In indicator mode, the event base shows index 1 and cannot be changed.
    EXPECT_EQ(frame.eventBaseComboBox->currentIndex(), 1);
    EXPECT_FALSE(frame.eventBaseComboBox->isEnabled());
    korvane::test::Shot(&frame, "script-editor-studies");

    frame.ExpertShortNameEdit->setText("Other"); // a programmatic change is no edit
    EXPECT_FALSE(frame.Modified());
    frame.ExpertNameEdit->setText("Slow line");
    EXPECT_TRUE(frame.Modified());
    EXPECT_TRUE(frame.SaveTBItem->isEnabled());

    // In trading-system mode, the horizontal line page, the placement label and the pseudo label
    // are hidden. The event base label shows "Real-Time", and the edit button is shown.
    TtradingSystem system;
    system.Standard = false;
    system.SigName = "Cross";
    system.ShortName = "Cross";
    TScriptEditorFrame tsFrame(nullptr);
    tsFrame.SetTradingSystemMode(true);
    tsFrame.Localize();
    tsFrame.PrepareLayout();
    tsFrame.LoadDefinition(&system);
    EXPECT_FALSE(tsFrame.ParamsPgControl->isTabVisible(tsFrame.ParamsPgControl->indexOf(tsFrame.HLTabSheet)));
    EXPECT_TRUE(tsFrame.findChild<QLabel*>("placementLabel")->isHidden());
    EXPECT_TRUE(tsFrame.findChild<QLabel*>("psevdoLabel")->isHidden());
    EXPECT_EQ(tsFrame.findChild<QLabel*>("eventBaseLabel")->text(), "Real-Time");
    EXPECT_FALSE(tsFrame.findChild<QLabel*>("eventBaseLabel")->isHidden());
    EXPECT_FALSE(tsFrame.EditButton->isHidden());
}

TEST_F(ScriptEditorFrameFixture, AStandardDefinitionLocksWhatItMustKeep) {
    auto standard = NewIndicator("x := C;");
    standard->Standard = true;
    Open(*standard);
    // A standard definition locks parameter and output names, the parameter type, the script and
    // the buttons that add items; display names stay editable.
    for (QWidget* w :
         {static_cast<QWidget*>(frame.paramNameEdit), static_cast<QWidget*>(frame.ParamTypeComboBox),
          static_cast<QWidget*>(frame.outNedit), static_cast<QWidget*>(frame.ScriptEditor),
          static_cast<QWidget*>(frame.NewParamButton), static_cast<QWidget*>(frame.NewButton)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(frame.paramDNameEdit->isEnabled());
    EXPECT_TRUE(frame.OutDNEdit->isEnabled());
}

TEST_F(ScriptEditorFrameFixture, NameChecksShowTheValidatorTextAndRefuseTheSave) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    const struct {
        const char* name;
        const char* shortName;
        const char* message;
    } cases[] = {
        {"Fast", "", "Indicator short name can't be empty"},
        {"Fast", "9lives", "Indicator short name is include  bad characters"},
        {"  ", " ", "Indicator name can't be empty"},
    };
    // Each bad name gives one message and refuses the save. scriptFailed stays false because the
    // name check ends the save before the script is checked.
    for (const auto& c : cases) {
        answered.clear();
        frame.ExpertNameEdit->setText(c.name);
        frame.ExpertShortNameEdit->setText(c.shortName);
        answering = AnswerModalsInTurn(answered, {Answer(QDialog::Accepted)});
        const Saved saved = Save();
        EXPECT_FALSE(saved.maySave) << c.message;
        EXPECT_FALSE(saved.scriptFailed);
        EXPECT_EQ(answered, std::vector<std::string>{c.message});
    }
    frame.ExpertNameEdit->setText("Fast");
    frame.ExpertShortNameEdit->setText("Fast");
    // Valid names save: the short name is written back, and the real-time event kind is set to 1.
    EXPECT_TRUE(Save().maySave);
    EXPECT_EQ(d->ShortName, "Fast");
    EXPECT_EQ(d->RealTimeEventKind, 1) << "always complete bars";
}

TEST_F(ScriptEditorFrameFixture, AScriptErrorIsShownWhereItLiesAndTheUserDecides) {
    const char* question = "Script does not pass check ! Are you really want to save !";
    const struct {
        const char* script;
        int line;
    } scripts[] = {{"x := C;\r\ny := ;", 1}, {"\r\n\r\n  x := C;\r\ny := ;", 3}};
    for (const auto& s : scripts) {
        auto d = NewIndicator(s.script);
        Open(*d);
        frame.ParamsPgControl->setCurrentIndex(0);
        // A cancel refuses the save. The error pane lists the error, the caret moves to it, and
        // the script page comes to the front.
        answering = AnswerModalsInTurn(answered, {Answer(mrCancel)});
        const Saved refused = Save();
        EXPECT_FALSE(refused.maySave);
        EXPECT_TRUE(refused.scriptFailed);
        ASSERT_EQ(frame.errorPane->count(), 1);
        EXPECT_EQ(frame.errorPane->item(0)->text(), "Undeclared identifier ");
        int line = -1;
        int column = -1;
        frame.ScriptEditor->getCursorPosition(&line, &column);
        EXPECT_EQ(line, s.line) << s.script;
        EXPECT_EQ(column, 5) << s.script;
        EXPECT_EQ(frame.ParamsPgControl->currentWidget(), frame.scriptTabSheet);
        korvane::test::Shot(&frame, "script-editor-error");

        // An OK allows the save although the script failed, and the script is stored as typed.
        answering = AnswerModalsInTurn(answered, {Answer(mrOk)});
        const Saved allowed = Save();
        EXPECT_TRUE(allowed.maySave);
        EXPECT_TRUE(allowed.scriptFailed);
        EXPECT_EQ(d->ScriptText, s.script);
        EXPECT_EQ(answered, (std::vector<std::string>{question, question}));
        answered.clear();
    }

    auto d = NewIndicator("x := C;\r\ny := ;");
    Open(*d);
    frame.ExpertShortNameEdit->setText("1x");
    // Both questions are asked, the name first. The OK to the script question does not allow the
    // save, because the name is bad.
    answering = AnswerModalsInTurn(answered, {Answer(QDialog::Accepted), Answer(mrOk)});
    EXPECT_FALSE(Save().maySave) << "an OK to the script question never undoes a bad name";
    EXPECT_EQ(answered,
              (std::vector<std::string>{"Indicator short name is include  bad characters", question}));
}

TEST_F(ScriptEditorFrameFixture, TheCaretLandsOnTheErrorCharacterAfterTextOfManyBytes) {
    // "é" is two bytes in the script but one character in the editor.
    auto d = NewIndicator("{\xC3\xA9} x := C;\r\n{\xC3\xA9\xC3\xA9} y := ;");
    Open(*d);
    answering = AnswerModalsInTurn(answered, {Answer(mrCancel)});
    Save();
    // The caret must land on the ";" even though "é" makes the byte offsets run ahead of the
    // character positions.
    const long pos = frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    EXPECT_EQ(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos), ';');
}

TEST_F(ScriptEditorFrameFixture, PasswordsAreKeptInProtectedFormAndUnequalOnesAsk) {
    auto d = NewIndicator("x := C;");
    d->SetEditPassword("old");
    Open(*d);
    EXPECT_EQ(frame.PasswdEdit->echoMode(), QLineEdit::Password);
    EXPECT_NE(frame.PasswdEdit->text(), "old") << "the fields never hold the password itself";
    EXPECT_TRUE(Save().maySave) << "an untouched pair keeps the password";
    EXPECT_TRUE(d->CheckEditPassword("old"));

    // For unequal fields, Cancel refuses the save and OK saves while keeping the old password.
    frame.PasswdEdit->setText("abc");
    frame.ConfirmPasswdEdit->setText("abd");
    answering = AnswerModalsInTurn(answered, {Answer(mrCancel)});
    EXPECT_FALSE(Save().maySave);
    answering = AnswerModalsInTurn(answered, {Answer(mrOk)});
    EXPECT_TRUE(Save().maySave);
    EXPECT_EQ(answered, std::vector<std::string>(
                            2, "Password and confirm password don't equal! Use previous password?"));
    EXPECT_TRUE(d->CheckEditPassword("old"));

    frame.PasswdEdit->setText("s3cret");
    frame.ConfirmPasswdEdit->setText("s3cret");
    // A matching pair replaces the password, and the check is case-sensitive.
    EXPECT_TRUE(Save().maySave);
    EXPECT_TRUE(d->CheckEditPassword("s3cret"));
    EXPECT_FALSE(d->CheckEditPassword("S3cret"));

    // Clearing both fields removes the password.
    frame.PasswdEdit->clear();
    frame.ConfirmPasswdEdit->clear();
    EXPECT_TRUE(Save().maySave);
    EXPECT_FALSE(d->HasEditPassword());
}

TEST_F(ScriptEditorFrameFixture, ARefusedParameterOrOutputStopsTheSaveBeforeAnyCheck) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    // The Period parameter is bounded 2..50, so 60 is refused with a message before any other
    // check.
    frame.defValueEdit->setText("60");
    answering = AnswerModalsInTurn(answered, {Answer(QDialog::Accepted)});
    EXPECT_FALSE(Save().maySave);
    EXPECT_EQ(answered, std::vector<std::string>{"Value mast be between \"2\"..... \"50\""});
    frame.defValueEdit->setText("20");
    frame.paramDNameEdit->setText("Length");
    frame.OutDNEdit->setText("Fast");
    // An index of -1 gives no width, and the save is refused.
    frame.WidthsComboBoxEx->setCurrentIndex(-1);
    answering = AnswerModalsInTurn(answered, {Answer(QDialog::Accepted)});
    EXPECT_FALSE(Save().maySave);
    EXPECT_EQ(answered.back(), "Line width mast be in 0..10");
    frame.WidthsComboBoxEx->setCurrentIndex(2);
    // Once all fields are valid, the value 20, both display names and width 3 are written into the
    // definition.
    EXPECT_TRUE(Save().maySave);
    EXPECT_EQ(d->Parameters.GetItem(0)->GetAsInteger(), 20);
    EXPECT_EQ(d->Parameters.GetItem(0)->DisplayName, "Length");
    EXPECT_EQ(d->GetOutput(0).DisplayName, "Fast");
    EXPECT_EQ(d->GetOutput(0).Width, 3);
}

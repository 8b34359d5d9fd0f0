// The horizontal-levels frame: the list and the levels kept in step, and the checks of an edit.
#include "alerts/ui/LevelsFrame.h"
#include "core/ui/AdvListBox.h"
#include "script/SignalOutputs.h"
#include "support/DialogTestKit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::AnswerNextModal;

namespace {

// The text as typed into the edit, then Enter.
void TypeAndEnter(QLineEdit* edit, const char* text) {
    // setText leaves the edit marked unmodified, so the flag is set here as real typing would set
    // it.
    edit->setText(QString::fromUtf8(text));
    edit->setModified(true);
    // sendEvent delivers Return straight to the edit, so the frame's handling has finished before
    // the next line runs.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
}

// Press and release go to the viewport at the row's centre, because that is the widget that
// receives real clicks in a list view. The frame's selection handling therefore runs as it would
// for a user click.
void ClickRow(TAdvListBox* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

} // namespace

// The value typed for one level is in place once the next New or CommitCurrent runs. This is how
// "70" ends up on level 0 after three News and a single commit.
TEST(LevelsFrame, TheLevelsFrameKeepsListAndLevelsInStep) {
    std::vector<std::string> answered;
    THRlist levels;
    THorLFrame frame(nullptr);
    frame.SetLevels(&levels);
    EXPECT_FALSE(frame.valueEdit->isEnabled()) << "nothing to edit";
    for (const char* value : {"70", "50", "-20.5"}) {
        frame.NewButtonClick();
        frame.valueEdit->setText(value);
    }
    ASSERT_TRUE(frame.CommitCurrent());
    ASSERT_EQ(levels.Count(), 3);
    EXPECT_DOUBLE_EQ(levels.GetItem(0).Value, 70);
    // The level added last stays selected, which is row 2 for three levels.
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 2);
    // Moving up swaps row 2 with row 1 in both the list and the levels. The row text shows the
    // value with four decimals.
    frame.MoveUpButtonClick();
    EXPECT_DOUBLE_EQ(levels.GetItem(1).Value, -20.5);
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "-20.5000");
    frame.MoveUpButtonClick();
    frame.MoveUpButtonClick(); // already first
    EXPECT_DOUBLE_EQ(levels.GetItem(0).Value, -20.5);
    frame.ExpertsListBox->setCurrentRow(2);
    // Deleting the bottom row selects the row that now ends the list.
    frame.DeleteButtonClick();
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 1) << "the new last";
    EXPECT_EQ(levels.Count(), 2);
    frame.WidthsComboBoxEx->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is raised directly to run the frame's
    // width handler.
    frame.WidthsComboBoxEx->activated(1);
    EXPECT_FALSE(frame.PsComboBox->isEnabled()) << "only a thin line is dashed";
    frame.valueEdit->setText("abc");
    // The error box is accepted so that the modal call returns, and its text lands in answered.
    AnswerNextModal(nullptr, answered, [](QDialog* box) { box->accept(); });
    EXPECT_FALSE(frame.CommitCurrent());
    EXPECT_EQ(answered, std::vector<std::string>{"Pleas enter valid float value"});
    frame.ExpertsListBox->setCurrentRow(0);
    // Two deletes from row 0 empty the list. With no level left, the value edit is disabled again.
    frame.DeleteButtonClick();
    frame.DeleteButtonClick();
    EXPECT_EQ(levels.Count(), 0);
    EXPECT_FALSE(frame.valueEdit->isEnabled());
}

TEST(LevelsFrame, EnterCommitsTheValueAndABadOneHoldsTheSelection) {
    std::vector<std::string> answered;
    THRlist levels;
    THorLFrame frame(nullptr);
    // The frame is sized and shown so that its rows get on-screen rectangles for ClickRow to aim
    // at.
    frame.resize(500, 300);
    frame.show();
    frame.SetLevels(&levels);
    frame.NewButtonClick();
    frame.NewButtonClick();
    frame.valueEdit->setFocus();
    TypeAndEnter(frame.valueEdit, "12.25");
    // A positive value is shown with a plus sign and four decimals: 12.25 becomes "+12.2500".
    EXPECT_EQ(frame.ExpertsListBox->item(1)->text(), "+12.2500");
    EXPECT_DOUBLE_EQ(levels.GetItem(1).Value, 12.25);

    // Two answers are queued. One is for Enter with "abc", and one for the click on row 0, which
    // tries the same bad text again before leaving the row.
    AnswerNextModal(nullptr, answered, [](QDialog* box) { box->accept(); });
    TypeAndEnter(frame.valueEdit, "abc");
    AnswerNextModal(nullptr, answered, [](QDialog* box) { box->accept(); });
    ClickRow(frame.ExpertsListBox, 0);
    EXPECT_EQ(frame.ExpertsListBox->currentRow(), 1) << "the bad value keeps its level selected";
    EXPECT_EQ(answered, std::vector<std::string>(2, "Pleas enter valid float value"));
    // Neither failed commit touches the stored level.
    EXPECT_DOUBLE_EQ(levels.GetItem(1).Value, 12.25);
}

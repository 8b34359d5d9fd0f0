// Find and replace in the script editor: the one wrap question, the end of a wrapped search and
// the replace questions.
#include "alerts/ui/ScriptSearch.h"
#include "support/DialogTestKit.h"

#include <Qsci/qsciscintilla.h>

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::AnswerModalsInTurn;

namespace {

// Builds an answer that clicks the given standard button of the message box it is handed.
std::function<void(QDialog*)> Pick(QMessageBox::StandardButton button) {
    return [button](QDialog* d) { qobject_cast<QMessageBox*>(d)->button(button)->click(); };
}

// owner is declared first because editor is created with it as parent and search takes both.
// owner's destruction then deletes editor. answering holds the timer returned by
// AnswerModalsInTurn.
struct ScriptSearchFixture : ::testing::Test {
    QWidget owner;
    QsciScintilla* editor = new QsciScintilla(&owner);
    TScriptSearch search{*editor, owner};
    std::vector<std::string> answered;
    std::unique_ptr<QTimer> answering;

    long SelectionStart() const { return editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART); }
};

} // namespace

// In ab\r\nab ab the matches start at 0, 4 and 7. From the caret at 4 the search finds 4 and 7,
// asks once to wrap, and finds 0. It then stops short of its start and reports completion.
TEST_F(ScriptSearchFixture, SearchingDownWrapsOnceThenFindsOnlyTheMatchesAboveTheStart) {
    editor->setText("ab\r\nab ab");
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 4);
    search.SearchActionExecute();
    EXPECT_TRUE(search.Find("ab", false, false, true));
    EXPECT_EQ(SelectionStart(), 4);
    EXPECT_TRUE(search.Find("ab", false, false, true));
    EXPECT_EQ(SelectionStart(), 7);
    answering = AnswerModalsInTurn(answered, {Pick(QMessageBox::Yes), Pick(QMessageBox::Ok)});
    EXPECT_TRUE(search.Find("ab", false, false, true));
    EXPECT_EQ(SelectionStart(), 0);
    EXPECT_FALSE(search.Find("ab", false, false, true));
    EXPECT_EQ(SelectionStart(), 0) << "the selection stays on the last match";
    EXPECT_EQ(answered,
              (std::vector<std::string>{"Search has reached the end of text. Would you like to continue "
                                        "searching from the beginning?",
                                        "Search complete. No more occurences of \"ab\" found."}));
    EXPECT_FALSE(search.Dialog->isVisible());
}

// Each replace-all asks first. No leaves the text, Yes replaces every a, and a third Yes finds
// none and shows Nothing was found in a box titled Replacing.
TEST_F(ScriptSearchFixture, ReplaceAllAsksAndNothingFoundSaysSo) {
    editor->setText("a := a + b;");
    search.ReplaceActionExecute();
    const auto replacing = [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Replacing");
        qobject_cast<QMessageBox*>(d)->button(QMessageBox::Ok)->click();
    };
    answering = AnswerModalsInTurn(
        answered, {Pick(QMessageBox::No), Pick(QMessageBox::Yes), Pick(QMessageBox::Yes), replacing});
    search.Replace("a", "b", true, true, true);
    EXPECT_EQ(editor->text(), "a := a + b;");
    search.Replace("a", "b", true, true, true);
    EXPECT_EQ(editor->text(), "b := b + b;");
    search.Replace("a", "b", true, true, true);
    const std::string question = "Are you sure you want to replace all \"a\" with \"b\"?";
    EXPECT_EQ(answered, (std::vector<std::string>{question, question, question, "Nothing was found"}));
}

// Find selects the y at 5. The single replace writes z there and selects the next y at 9.
TEST_F(ScriptSearchFixture, ASingleReplaceTakesTheSelectedMatchAndSelectsTheNext) {
    editor->setText("x := y + y;");
    search.ReplaceActionExecute();
    ASSERT_TRUE(search.Find("y", true, true, true));
    search.Replace("y", "z", true, true, false);
    EXPECT_EQ(editor->text(), "x := z + y;");
    EXPECT_EQ(editor->selectedText(), "y");
    EXPECT_EQ(SelectionStart(), 9);
}

// The script page's tools: comments, operator items and the edit actions following the focus.
#include "alerts/ui/ScriptPageTools.h"
#include "ScriptEditorFixture.h"
#include "alerts/ScriptCallHint.h"
#include "alerts/ScriptComments.h"
#include "alerts/ui/CodeCompletionList.h"
#include "core/GlobalVar.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"
#include "shell/HelpViewer.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace korvane;
using korvane::test::NewIndicator;
using korvane::test::ScriptEditorFrameFixture;

// CommentSelection wraps a selection in braces unless it is empty or carries a lone brace.
// UncommentSelection drops the braces of each outermost group and keeps nested ones. It returns
// false when it changes nothing, as with the unclosed {open.
TEST(ScriptComments, CommentWrapsAndUncommentTakesTheOuterBracesOnly) {
    const struct {
        const char* selection;
        const char* commented;
    } comments[] = {{"a+b", "{a+b}"}, {"", ""}, {"{a", "{a"}, {"a}", "a}"}};
    for (const auto& c : comments)
        EXPECT_EQ(CommentSelection(c.selection), c.commented) << c.selection;

    const struct {
        const char* selection;
        const char* uncommented;
        bool changed;
    } uncomments[] = {{"{x {y}} z", "x {y} z", true},
                      {"{a}+{b}", "a+b", true},
                      {"a+b", "a+b", false},
                      {"{open", "{open", false}};
    for (const auto& u : uncomments) {
        std::string text = u.selection;
        EXPECT_EQ(UncommentSelection(text), u.changed) << u.selection;
        EXPECT_EQ(text, u.uncommented) << u.selection;
    }
}

TEST_F(ScriptEditorFrameFixture, ExpressionItemsReplaceTheSelectionAndEditActionsFollowTheFocus) {
    auto d = NewIndicator("x := C;");
    Open(*d);
    QsciScintilla& editor = *frame.ScriptEditor;
    editor.setSelection(0, 5, 0, 6); // "C"
    frame.Tools->ExprToolbar->findChild<QAction*>("GreaterEqualTBItem")->trigger();
    EXPECT_EQ(editor.text(), "x := >=;");
    editor.setSelection(0, 0, 0, 4);
    frame.Tools->CommentTBItemClick();
    EXPECT_EQ(editor.text(), "{x :=} >=;");
    editor.selectAll();
    frame.Tools->UncommentTBItemClick();
    EXPECT_EQ(editor.text(), "x := >=;");
    EXPECT_TRUE(frame.Modified());
    EXPECT_EQ(frame.Tools->ExprToolbar->findChild<QAction*>("CommentTBItem")->toolTip(), "Comment selection");

    // FocusChanged sets the edit actions from the focused widget. A line edit allows copy but not
    // undo, the script editor allows undo and its options, and a combo box allows no copy.
    frame.FocusChanged(frame.ExpertNameEdit);
    EXPECT_TRUE(frame.Tools->CopyAction->isEnabled());
    EXPECT_FALSE(frame.Tools->UndoAction->isEnabled()) << "only the editor undoes";
    frame.FocusChanged(frame.ScriptEditor);
    EXPECT_TRUE(frame.Tools->UndoAction->isEnabled());
    EXPECT_TRUE(frame.Tools->EditorOptionsAction->isEnabled());
    frame.FocusChanged(frame.ParamTypeComboBox);
    EXPECT_FALSE(frame.Tools->CopyAction->isEnabled());
}

// FindCallAtCaret reports the innermost open call of a catalogued function and its zero-based
// argument, counting commas at that depth only. Closed calls, brace comments and quoted text are
// skipped. An uncatalogued call inside a catalogued one falls back to the outer call. A bare
// bracket gives -1, and an uncatalogued call alone gives no function with argument 0.
TEST(ScriptCallHint, TheCallAroundTheCaretAndItsArgument) {
    // The catalogue must hold the built-in functions before mov and ref can be found.
    RegisterBuiltinFunctions();
    const struct {
        const char* before;
        const char* function; // "" for none
        int argument;
    } cases[] = {
        {"x := mov(ref(C, 2), ", "mov", 1},
        {"x := mov(C, f(", "mov", 1},
        {"x := mov(C, 5, {note, (", "mov", 2},
        {"x := mov(C, \"a,(b", "mov", 1},
        {"x := mov(C,\r\n\r\n  ref(C, ", "ref", 1},
        {"x := (C + ", "", -1},
        {"x := nosuchfunc(", "", 0},
    };
    for (const auto& c : cases) {
        const TCallAtCaret call = FindCallAtCaret(c.before, FunctionCatalogue());
        EXPECT_EQ(call.Function ? call.Function->Name : "", c.function) << c.before;
        EXPECT_EQ(call.Argument, c.argument) << c.before;
    }
}

namespace {

// sendEvent delivers the key press at once, so the editor and the completion tools see it before
// the next check.
void TypeInto(QsciScintilla& editor, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
}

std::vector<std::string> ListedTexts(const QListWidget& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

} // namespace

// The parameter hint opens only with CodeParameters on, stays while an argument is typed, and
// closes with the closing bracket. A bracket with no catalogued function before it opens nothing.
TEST_F(ScriptEditorFrameFixture, AParameterHintOpensOnlyWithItsSwitchOn) {
    auto d = NewIndicator("x := mov(ref(C, 2), ");
    Open(*d);
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    EXPECT_FALSE(frame.Tools->ParamsCompletionExecute()) << "off by default";
    EXPECT_FALSE(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    frame.Tools->Options().CodeParameters = true;
    EXPECT_TRUE(frame.Tools->ParamsCompletionExecute());
    EXPECT_TRUE(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    // The hint follows the typing and goes once the call is closed.
    frame.ScriptEditor->setFocus();
    TypeInto(*frame.ScriptEditor, Qt::Key_5, QStringLiteral("5"));
    EXPECT_TRUE(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    TypeInto(*frame.ScriptEditor, Qt::Key_ParenRight, QStringLiteral(")"));
    EXPECT_FALSE(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    // A call of no catalogued function opens nothing.
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    // The earlier tip is cancelled first, so a false from the last call can only come from the new
    // text.
    frame.ScriptEditor->setText(QStringLiteral("x := (C + "));
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    EXPECT_FALSE(frame.Tools->ParamsCompletionExecute());
}

TEST_F(ScriptEditorFrameFixture, TheCompletionListNarrowsAsTheUserTypesAndPutsTheChosenName) {
    auto d = NewIndicator("fastLine := mov(C, 5, E);\r\nfa");
    Open(*d);
    // The frame is shown because the completion list can only be visible inside a shown window.
    frame.show();
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    EXPECT_FALSE(frame.Tools->CodeCompletionExecute()) << "off by default";
    frame.Tools->Options().CodeCompletion = true;
    ASSERT_TRUE(frame.Tools->CodeCompletionExecute());
    TCodeCompletionList& list = *frame.Tools->CodeCompletion;
    EXPECT_TRUE(list.isVisible());
    // Both the script variable fastLine and the catalogued Fama start with fa. Typing s leaves
    // only fastLine, and Return replaces the typed fas with it.
    EXPECT_EQ(ListedTexts(list),
              (std::vector<std::string>{"data array\tfastLine",
                                        "function\tFama(DATA ARRAY, FAST LIMIT, SLOW LIMIT)"}));
    TypeInto(*frame.ScriptEditor, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(ListedTexts(list), std::vector<std::string>{"data array\tfastLine"});
    TypeInto(*frame.ScriptEditor, Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(frame.ScriptEditor->text().toStdString(), "fastLine := mov(C, 5, E);\r\nfastLine");

    // Esc closes; a character that ends the word closes too, and the editor takes it.
    frame.ScriptEditor->append(QStringLiteral(" + mo"));
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    ASSERT_TRUE(frame.Tools->CodeCompletionExecute());
    TypeInto(*frame.ScriptEditor, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    ASSERT_TRUE(frame.Tools->CodeCompletionExecute());
    TypeInto(*frame.ScriptEditor, Qt::Key_ParenLeft, QStringLiteral("("));
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(frame.ScriptEditor->text().endsWith(QStringLiteral("+ mo(")));
    // No name starts with the typed word: no list.
    frame.ScriptEditor->append(QStringLiteral("\r\nzzq"));
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    EXPECT_FALSE(frame.Tools->CodeCompletionExecute());
}

// A folder holding only an index page serves as the help file, and position 6 lies inside MOV. The
// shutdown and the empty help file at the end leave no help window or file set behind.
TEST_F(ScriptEditorFrameFixture, CtrlF1AsksHelpForTheWordAtTheCaret) {
    const std::filesystem::path folder = std::filesystem::path(ProgramFolder()) / "ctrlF1help";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "index.html") << "<html><title>Contents</title></html>";
    HelpViewer().SetHelpFile(folder.string());
    auto d = NewIndicator("x := MOV(C, 5, E);");
    Open(*d);
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 6);
    EXPECT_EQ(frame.Tools->ContextHelpAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
    frame.Tools->ContextHelpAction->trigger();
    ASSERT_NE(HelpViewer().Window(), nullptr);
    EXPECT_TRUE(HelpViewer().Window()->isVisible()) << "a keyword has no page of its own: the contents";
    HelpViewer().ShutDown();
    HelpViewer().SetHelpFile({});
}

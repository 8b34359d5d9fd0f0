// The script page's tools: comments, operator items and the edit actions following the focus.
#include "alerts/ui/ScriptPageTools.h"
#include "ScriptEditorFixture.h"
#include "alerts/ScriptCallHint.h"
#include "alerts/ScriptComments.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::NewIndicator;
using korvane::test::ScriptEditorFrameFixture;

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

    frame.FocusChanged(frame.ExpertNameEdit);
    EXPECT_TRUE(frame.Tools->CopyAction->isEnabled());
    EXPECT_FALSE(frame.Tools->UndoAction->isEnabled()) << "only the editor undoes";
    frame.FocusChanged(frame.ScriptEditor);
    EXPECT_TRUE(frame.Tools->UndoAction->isEnabled());
    EXPECT_TRUE(frame.Tools->EditorOptionsAction->isEnabled());
    frame.FocusChanged(frame.ParamTypeComboBox);
    EXPECT_FALSE(frame.Tools->CopyAction->isEnabled());
}

TEST(ScriptCallHint, TheCallAroundTheCaretAndItsArgument) {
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

TEST_F(ScriptEditorFrameFixture, AParameterHintOpensOnlyWithItsSwitchOn) {
    auto d = NewIndicator("x := mov(C, ");
    Open(*d);
    frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    // The shipped entries name no parameters ("?"); this one does for the test's length.
    auto& mov = const_cast<TFuncItem&>(*FunctionCatalogue().FindFunction("mov"));
    const std::string shipped = mov.ParamsText;
    mov.ParamsText = "\"DATA ARRAY\",\"PERIODS\",\"METHOD\"";
    struct Restore {
        TFuncItem& item;
        std::string text;
        ~Restore() { item.ParamsText = text; }
    } restore{mov, shipped};
    EXPECT_FALSE(frame.Tools->ParamsCompletionExecute()) << "off by default";
    frame.Tools->Options().CodeParameters = true;
    EXPECT_TRUE(frame.Tools->ParamsCompletionExecute());
    EXPECT_TRUE(frame.ScriptEditor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
}

#pragma once
#include "alerts/ScriptCompletion.h"

#include <QObject>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QMenu;
class QToolBar;
class QWidget;
class QsciScintilla;

namespace korvane {

class TCodeCompletionList;
class TEditorOptions;
class TScriptSearch;

// The tools of the script editor's page: the expression toolbar (paste a function, insert an
// operator, comment and uncomment the selection), the edit actions with the editor's context
// menu, the editor options, parameter hints, completion and help on a word. The edit actions
// follow the focused control: Undo and Redo only for the editor, Cut, Copy and Paste for any text
// box of the page's frame. Owned by the frame; main thread.
class TScriptPageTools : public QObject {
    Q_OBJECT
public:
    TScriptPageTools(QsciScintilla& editor, TEditorOptions& options, QWidget& frame);
    void Localize();
    // The control that now has the focus; the edit actions are enabled for it.
    void UpdateEditActions(QWidget* control);
    void InsertText(const QString& text);
    void CommentTBItemClick();
    void UncommentTBItemClick();
    void FuncTBItemClick();
    void EditorOptionsActionExecute();
    // The parameter hint of the call around the caret (Ctrl+P, and 700 ms after a typed "("),
    // when "Code parameters" is on; false when none opens.
    bool ParamsCompletionExecute();
    // The names to complete at the caret (Ctrl+Space) when "Code completion" is on; false when
    // no list opens.
    bool CodeCompletionExecute();
    // Ctrl+F1: help on the word at the caret.
    void ScriptEditorContextHelp();
    TEditorOptions& Options() { return options_; }

    QToolBar* ExprToolbar = nullptr;
    QAction* CopyAction = nullptr;
    QAction* PasteAction = nullptr;
    QAction* CutAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* SelectAllAction = nullptr;
    QAction* EditorOptionsAction = nullptr;
    QAction* SearchAction = nullptr;
    QAction* ReplaceAction = nullptr;
    QAction* ParamsCompletionAction = nullptr;
    QAction* CodeCompletionAction = nullptr;
    QAction* ContextHelpAction = nullptr;
    TCodeCompletionList* CodeCompletion = nullptr;
    TScriptSearch* Search = nullptr;

private:
    QAction* NewAction(const char* name);
    void ShowContextMenu(const QPoint& at);
    // Cut, Copy or Paste on the remembered control, whichever kind of text box it is.
    template <class Op> void OnTextControl(Op op);

    QsciScintilla& editor_;
    TEditorOptions& options_;
    QWidget& frame_;
    QWidget* control_ = nullptr; // the focused control the edit actions act on
    TScriptTokens scriptTokens_;
    QMenu* w_ = nullptr;
};

} // namespace korvane

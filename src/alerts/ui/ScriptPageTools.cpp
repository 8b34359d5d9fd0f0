/*
 * Builds the script page's expression toolbar and its edit, search, completion and help actions
 * for one QsciScintilla editor. The object is a child of the frame and owns its actions. Toolbar
 * items with text insert that text in place of the selection; the function, comment and uncomment
 * items have their own handlers and symbols. UpdateEditActions must be called as the focus moves:
 * it chooses the control that Cut, Copy and Paste act on, while Undo, Redo, Delete and Select All
 * act on the editor alone. Parameter hints and completion check the editor options on each call,
 * and Localize sets the texts from the two tables.
 */
#include "alerts/ui/ScriptPageTools.h"

#include "alerts/EditorOptions.h"
#include "alerts/ScriptCallHint.h"
#include "alerts/ScriptComments.h"
#include "alerts/ui/CodeCompletionList.h"
#include "alerts/ui/EditorOptionsForm.h"
#include "alerts/ui/FuncCategoriesForm.h"
#include "alerts/ui/ScriptSearch.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/BuiltinCatalogue.h"
#include "script/FuncCategories.h"
#include "settings/ProgramOptions.h"
#include "shell/HelpViewer.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

namespace korvane {

namespace {

// One toolbar item: Name is the action's object name, by which the constructor and Localize find
// it again, and Id and Hint give Term the tooltip.
struct TExprItem {
    const char* Name;
    const char* Text; // what the item puts in place of the selection; null for the tools
    int Id;
    const char* Hint;
};

// The table order is the toolbar order. Entries without Text are wired by name in the constructor.
const TExprItem ExprItems[] = {
    {"FuncTBItem", nullptr, 90176, "Insert function"},
    {"NotTBItem", "Not", 90185, "Insert \"Not\""},
    {"AndTBItem", "And", 90198, "Insert \"And\""},
    {"OrTBItem", "Or", 90199, "Insert \"Or\""},
    {"PlusTBItem", "+", 90186, "Insert \"+\" sign"},
    {"MinusTBItem", "-", 90187, "Insert \"-\" sign"},
    {"MulTBItem", "*", 90188, "Insert \"*\" sign"},
    {"DivTBItem", "/", 90189, "Insert \"\\\" sign"},
    {"AssignTBItem", ":=", 90190, "Insert \":=\" sign"},
    {"EqualTBItem", "=", 90191, "Insert \"=\" sign"},
    {"GreaterTBItem", ">", 90192, "Insert \">\" sign"},
    {"LessTBItem", "<", 90193, "Insert \"<\" sign"},
    {"GreaterEqualTBItem", ">=", 90194, "Insert \">=\" sign"},
    {"LessEqualTBItem", "<=", 90195, "Insert \"<=\" sign"},
    {"CommentTBItem", nullptr, 90196, "Comment selection"},
    {"UncommentTBItem", nullptr, 90197, "Uncomment selection"},
};

// The pointer to a member lets Localize reach each action field through one table.
struct TActionText {
    QAction* TScriptPageTools::*Action;
    int Id;
    const char* Default;
};

// Search and Replace are missing from this table and are labelled separately in Localize.
const TActionText ActionTexts[] = {
    {&TScriptPageTools::CopyAction, 90200, "Copy"},
    {&TScriptPageTools::PasteAction, 90201, "Paste"},
    {&TScriptPageTools::CutAction, 90202, "Cut"},
    {&TScriptPageTools::UndoAction, 90203, "Undo"},
    {&TScriptPageTools::RedoAction, 90204, "Redo"},
    {&TScriptPageTools::DeleteAction, 90205, "Delete"},
    {&TScriptPageTools::SelectAllAction, 90206, "Select All"},
    {&TScriptPageTools::EditorOptionsAction, 90207, "Editor options"},
};

// Only these two kinds count as text boxes; any other focused control leaves Cut, Copy and Paste
// disabled.
bool IsTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

} // namespace

// The editor is tested first because it is neither a line edit nor a plain-text edit. The generic
// operation then gets the concrete type, and a null control_ does nothing.
template <class Op> void TScriptPageTools::OnTextControl(Op op) {
    if (control_ == &editor_)
        op(editor_);
    else if (auto* e = qobject_cast<QLineEdit*>(control_))
        op(*e);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(control_))
        op(*m);
}

TScriptPageTools::TScriptPageTools(QsciScintilla& editor, TEditorOptions& options, QWidget& frame)
    : QObject(&frame), editor_(editor), options_(options), frame_(frame) {
    ExprToolbar = new QToolBar;
    ExprToolbar->setObjectName(QStringLiteral("ExprToolbar"));
    // Items with text are labelled with it. The tool items stay blank until their symbols are set
    // below.
    for (const TExprItem& item : ExprItems) {
        QAction* action = ExprToolbar->addAction(item.Text ? QString::fromUtf8(item.Text) : QString());
        action->setObjectName(QLatin1String(item.Name));
        if (item.Text) {
            const QString text = QString::fromUtf8(item.Text);
            connect(action, &QAction::triggered, this, [this, text] { InsertText(text); });
        }
    }
    // Looks an item up by the object name given in the loop above.
    auto item = [this](const char* name) { return ExprToolbar->findChild<QAction*>(QLatin1String(name)); };
    connect(item("FuncTBItem"), &QAction::triggered, this, [this] { FuncTBItemClick(); });
    connect(item("CommentTBItem"), &QAction::triggered, this, [this] { CommentTBItemClick(); });
    connect(item("UncommentTBItem"), &QAction::triggered, this, [this] { UncommentTBItemClick(); });
    item("FuncTBItem")->setText(QStringLiteral("f(x)"));
    item("CommentTBItem")->setText(QStringLiteral("{ }"));
    item("UncommentTBItem")->setText(QStringLiteral("{ }\u2192"));

    CopyAction = NewAction("CopyAction");
    PasteAction = NewAction("PasteAction");
    CutAction = NewAction("CutAction");
    UndoAction = NewAction("UndoAction");
    RedoAction = NewAction("RedoAction");
    DeleteAction = NewAction("DeleteAction");
    SelectAllAction = NewAction("SelectAllAction");
    EditorOptionsAction = NewAction("EditorOptionsAction");
    SearchAction = NewAction("SearchAction");
    ReplaceAction = NewAction("ReplaceAction");
    SearchAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    ReplaceAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    ParamsCompletionAction = NewAction("ParamsCompletionAction");
    ParamsCompletionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    // A widget shortcut added to the editor fires only while the editor has the focus, so Ctrl+P
    // does not reach the page's other controls.
    ParamsCompletionAction->setShortcutContext(Qt::WidgetShortcut);
    editor_.addAction(ParamsCompletionAction);
    connect(ParamsCompletionAction, &QAction::triggered, this, [this] { ParamsCompletionExecute(); });
    // Typing "(" schedules the hint 700 ms later, with this object as context so the timer is
    // dropped if the tools are destroyed.
    connect(&editor_, &QsciScintillaBase::SCN_CHARADDED, this, [this](int c) {
        if (c == '(')
            QTimer::singleShot(700, this, [this] { ParamsCompletionExecute(); });
        // An open hint follows the typing: the next argument, or gone once the call is left.
        else if (editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) && !ParamsCompletionExecute())
            editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    });
    CodeCompletion = new TCodeCompletionList(editor_);
    CodeCompletionAction = NewAction("CodeCompletionAction");
    CodeCompletionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Space")));
    CodeCompletionAction->setShortcutContext(Qt::WidgetShortcut);
    editor_.addAction(CodeCompletionAction);
    connect(CodeCompletionAction, &QAction::triggered, this, [this] { CodeCompletionExecute(); });
    // Help on the word at the caret; F1 alone stays the program's help.
    ContextHelpAction = NewAction("ContextHelpAction");
    ContextHelpAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F1")));
    ContextHelpAction->setShortcutContext(Qt::WidgetShortcut);
    editor_.addAction(ContextHelpAction);
    connect(ContextHelpAction, &QAction::triggered, this, [this] { ScriptEditorContextHelp(); });
    Search = new TScriptSearch(editor_, frame_);
    connect(SearchAction, &QAction::triggered, Search, &TScriptSearch::SearchActionExecute);
    connect(ReplaceAction, &QAction::triggered, Search, &TScriptSearch::ReplaceActionExecute);
    // Cut, Copy and Paste go to whichever control UpdateEditActions remembered, while Undo and
    // Redo below always go to the editor.
    connect(CopyAction, &QAction::triggered, this, [this] { OnTextControl([](auto& w) { w.copy(); }); });
    connect(PasteAction, &QAction::triggered, this, [this] { OnTextControl([](auto& w) { w.paste(); }); });
    connect(CutAction, &QAction::triggered, this, [this] { OnTextControl([](auto& w) { w.cut(); }); });
    connect(UndoAction, &QAction::triggered, &editor_, &QsciScintilla::undo);
    connect(RedoAction, &QAction::triggered, &editor_, &QsciScintilla::redo);
    // Delete removes only a selection; with none it does nothing.
    connect(DeleteAction, &QAction::triggered, this, [this] {
        if (editor_.hasSelectedText())
            editor_.removeSelectedText();
    });
    connect(SelectAllAction, &QAction::triggered, this, [this] { editor_.selectAll(); });
    connect(EditorOptionsAction, &QAction::triggered, this, [this] { EditorOptionsActionExecute(); });

    // The context menu belongs to the editor and holds Undo but not Redo.
    w_ = new QMenu(&editor_);
    w_->setObjectName(QStringLiteral("w"));
    w_->addAction(UndoAction);
    w_->addSeparator();
    w_->addActions({CutAction, CopyAction, PasteAction, DeleteAction});
    w_->addSeparator();
    w_->addAction(SelectAllAction);
    // A custom policy replaces the editor's own menu with this one.
    editor_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&editor_, &QWidget::customContextMenuRequested, this, &TScriptPageTools::ShowContextMenu);
    // Starts with the focus-dependent actions disabled and no remembered control.
    UpdateEditActions(nullptr);
}

// Each action is owned by this object and named for lookup.
QAction* TScriptPageTools::NewAction(const char* name) {
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    return action;
}

void TScriptPageTools::Localize() {
    // Toolbar items get only tooltips here; their visible texts stay the operator or symbol.
    for (const TExprItem& item : ExprItems)
        ExprToolbar->findChild<QAction*>(QLatin1String(item.Name))->setToolTip(Term(item.Id, item.Hint));
    SearchAction->setText(Term("Search", "Search"));
    ReplaceAction->setText(Term("Replace", "Replace"));
    for (QAction* a : {SearchAction, ReplaceAction})
        a->setToolTip(a->text());
    for (const TActionText& a : ActionTexts) {
        QAction* action = this->*a.Action;
        action->setText(Term(a.Id, a.Default));
        action->setToolTip(action->text());
    }
}

// Everything is disabled and control_ cleared first, so a control outside the frame, or null,
// leaves them all off. Delete and Select All are not in this list and keep their state.
void TScriptPageTools::UpdateEditActions(QWidget* control) {
    for (QAction* a : {CopyAction, PasteAction, CutAction, UndoAction, RedoAction, SearchAction,
                       ReplaceAction, EditorOptionsAction})
        a->setEnabled(false);
    control_ = nullptr;
    if (!control || !frame_.isAncestorOf(control))
        return;
    // A child of the editor, such as its viewport, counts as the editor itself.
    if (control == &editor_ || editor_.isAncestorOf(control)) {
        control_ = &editor_;
        for (QAction* a : {CopyAction, PasteAction, CutAction, UndoAction, RedoAction, SearchAction,
                           ReplaceAction, EditorOptionsAction})
            a->setEnabled(true);
    } else if (IsTextBox(control)) {
        control_ = control;
        for (QAction* a : {CopyAction, PasteAction, CutAction})
            a->setEnabled(true);
    }
}

void TScriptPageTools::ShowContextMenu(const QPoint& at) {
    // The menu's states follow the editor at popup time and replace the focus-based ones; Paste is
    // left as it was.
    UndoAction->setEnabled(editor_.isUndoAvailable());
    for (QAction* a : {CutAction, CopyAction, DeleteAction})
        a->setEnabled(editor_.hasSelectedText());
    w_->popup(editor_.mapToGlobal(at));
}

void TScriptPageTools::InsertText(const QString& text) {
    // With no selection this inserts at the caret; the caret ends behind the text.
    editor_.replaceSelectedText(text);
}

void TScriptPageTools::CommentTBItemClick() {
    const std::string selected = FromQ(editor_.selectedText());
    const std::string commented = CommentSelection(selected);
    // The selection is replaced only when commenting changed it, so an unchanged selection leaves
    // no edit to undo.
    if (commented != selected)
        editor_.replaceSelectedText(ToQ(commented));
}

void TScriptPageTools::UncommentTBItemClick() {
    std::string selected = FromQ(editor_.selectedText());
    // UncommentSelection edits the string in place and reports whether it changed anything.
    if (UncommentSelection(selected))
        editor_.replaceSelectedText(ToQ(selected));
}

void TScriptPageTools::FuncTBItemClick() {
    // A cancelled form returns null and inserts nothing.
    if (const TFuncItem* chosen = TFuncCategoriesForm::Execute(FunctionCatalogue(), &frame_))
        InsertText(ToQ(chosen->PasteText()));
}

void TScriptPageTools::EditorOptionsActionExecute() {
    // Without program options there is no option tree to edit, so nothing opens.
    if (TProgramOptions* options = ProgramOptions())
        EditEditorOptions(options_, editor_, options->OptionTree(), &frame_);
}

bool TScriptPageTools::ParamsCompletionExecute() {
    if (!options_.CodeParameters)
        return false;
    // Scintilla positions are byte offsets, so the text is cut in UTF-8 at the caret position to
    // keep the two in step.
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const std::string before = editor_.text().toUtf8().left(caret).toStdString();
    const TCallAtCaret call = FindCallAtCaret(before, FunctionCatalogue());
    // A function whose ParamsText is "?" has no hint to show.
    if (!call.Function || call.Function->ParamsText == "?")
        return false;
    // The hint gives the text and the span of the argument the caret is in, which is highlighted.
    const TParameterHint hint = ParameterHint(call.Function->ParamsText, call.Argument);
    const QPalette tip = QToolTip::palette();
    editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETBACK, tip.color(QPalette::ToolTipBase));
    editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFORE, tip.color(QPalette::ToolTipText));
    editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, caret, hint.Text.c_str());
    editor_.SendScintilla(QsciScintillaBase::SCI_CALLTIPSETHLT, hint.HighlightStart, hint.HighlightEnd);
    // True tells the typing handler that a hint is still open, so the tip is kept.
    return true;
}

bool TScriptPageTools::CodeCompletionExecute() {
    // Any earlier list is closed first, so it does not stay open when the option is off or nothing
    // matches.
    CodeCompletion->Close();
    if (!options_.CodeCompletion)
        return false;
    const int caret = static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    std::vector<TCompletionItem> items =
        CodeCompletionItems(scriptTokens_, FromQ(editor_.text()), caret, FunctionCatalogue());
    // The list opens only when there are items and Open accepts them.
    return !items.empty() && CodeCompletion->Open(std::move(items));
}

void TScriptPageTools::ScriptEditorContextHelp() {
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // With true, Scintilla bounds the word by word characters only; the word is lowercased before
    // it is used as the help keyword.
    const long start = editor_.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, caret, true);
    const long end = editor_.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, caret, true);
    HelpViewer().ShowKeywordHelp(
        FromQ(editor_.text(static_cast<int>(start), static_cast<int>(end)).toLower()));
}

} // namespace korvane

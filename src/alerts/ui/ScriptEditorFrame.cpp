/*
 * Hosts the tabbed editor of one indicator or trading system definition: its names and notes,
 * input parameters, outputs, horizontal levels and script. The parameter and output pages are
 * separate objects owned through params_ and outputs_, and many of the frame's handlers forward to
 * them. LoadDefinition fills every control from a TSignal. Validate makes the pages store their
 * selected items, and BuildDefinition then writes the controls back into the definition and checks
 * names, script and passwords. Any edit sets modified_ and enables Save until ClearModified is
 * called.
 */
#include "alerts/ui/ScriptEditorFrame.h"

#include "alerts/ScriptCaret.h"
#include "alerts/ui/ExprLexer.h"
#include "alerts/ui/LevelsFrame.h"
#include "alerts/ui/ScriptEditorLayout.h"
#include "alerts/ui/ScriptOutputsPage.h"
#include "alerts/ui/ScriptPageTools.h"
#include "alerts/ui/ScriptParamsPage.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/NamedWidget.h"
#include "core/ui/QtText.h"
#include "script/ScriptValidator.h"
#include "script/Signal.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/OptionCombos.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace korvane {

namespace {

// Stored scripts end their lines in CR LF; the editor keeps them so, whatever was loaded.
QString WithCrLf(const std::string& text) {
    // For example, a CR b LF c CR LF becomes a CR LF b CR LF c CR LF. Pairs collapse to LF first,
    // so the last step cannot double them.
    QString s = ToQ(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

struct TCaption {
    const char* Control;
    int Id; // 0: by key
    const char* Key;
    const char* Default;
};

// Label captions of the pages, by the label's object name.
const TCaption LabelCaptions[] = {
    {"ExpertnameLabel", 90010, nullptr, "Name"},
    {"ExpertShortNameLabel", 90011, nullptr, "Short Name"},
    {"ExpertNotesLabel", 90012, nullptr, "Notes"},
    {"LabelMaskLabel", 90023, nullptr, "Label mask"},
    {"placementLabel", 90154, nullptr, "Placement"},
    {"psevdoLabel", 90158, nullptr, "Inspect alias"},
    {"eventBaseLabel", 90182, nullptr, "Real-Time"},
    {"IndicatorPasswdLabel", 90052, nullptr, "Password"},
    {"IndocatorConfirmPasswdLabel", 90053, nullptr, "Confirm password"},
    {"paramNameLabel", 90017, nullptr, "Name"},
    {"paramDnameLabel", 90018, nullptr, "Display name"},
    {"paramTypeLabel", 90019, nullptr, "Type"},
    {"defValueLabel", 90042, nullptr, "Default"},
    {"minBoundsLabel", 90015, nullptr, "Min bounds"},
    {"maxBoundsLabel", 90016, nullptr, "Max bounds"},
    {"outNLabel", 90024, nullptr, "Var name"},
    {"OutDNLabelLabel", 90025, nullptr, "Name"},
    {"linecolorLabel", 90026, nullptr, "Line Color"},
    {"lineWidthLabel", 90027, nullptr, "Line Width"},
    {"lineStyleLabel", 90028, nullptr, "Line Type"},
    {"HideInInspectLabel", 90167, nullptr, "Hide in inspect"},
};

// A nonzero Id wins over Key.
QString CaptionText(const TCaption& c) {
    return c.Id ? Term(c.Id, c.Default) : Term(c.Key, c.Default);
}

} // namespace

TScriptEditorFrame::TScriptEditorFrame(QWidget* owner)
    : QWidget(owner), params_(std::make_unique<TScriptParamsPage>(*this)),
      outputs_(std::make_unique<TScriptOutputsPage>(*this)) {
    setObjectName(QStringLiteral("ScriptEditorFrame"));
    ParamsPgControl = Named(new QTabWidget(this), "ParamsPgControl");
    CommonTabSheet = BuildNamePage();
    inputParamsTabSheet = params_->BuildInputPage();
    calcTabSheet = outputs_->BuildOutputPage();
    HLTabSheet = Named(new QWidget, "HLTabSheet");
    HorLinesFrame = new THorLFrame(HLTabSheet);
    auto* hl = new QVBoxLayout(HLTabSheet);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(HorLinesFrame);
    // The script page is built before the toolbar because building it creates Tools, whose actions
    // the toolbar takes.
    scriptTabSheet = BuildScriptPage();
    for (QWidget* page : {CommonTabSheet, inputParamsTabSheet, calcTabSheet, HLTabSheet, scriptTabSheet})
        ParamsPgControl->addTab(page, QString());

    TopToolsPanel = Named(new QToolBar(this), "TopToolsPanel");
    TopToolsPanel->addActions({Tools->CopyAction, Tools->PasteAction, Tools->CutAction});
    TopToolsPanel->addSeparator();
    TopToolsPanel->addActions({Tools->UndoAction, Tools->RedoAction});
    TopToolsPanel->addSeparator();
    TopToolsPanel->addActions({Tools->SearchAction, Tools->ReplaceAction});
    TopToolsPanel->addSeparator();
    TopToolsPanel->addAction(Tools->EditorOptionsAction);
    TopToolsPanel->addSeparator();
    SaveTBItem = Named(TopToolsPanel->addAction(QString()), "SaveTBItem");
    ExitTBItem = Named(TopToolsPanel->addAction(QString()), "ExitTBItem");
    // Save starts disabled; MarkModified enables it.
    SaveTBItem->setEnabled(false);
    // Every focus change in the application reaches the frame, so the edit actions follow
    // whichever control holds focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    connect(ParamsPgControl, &QTabWidget::currentChanged, this, [this] {
        // Entering the script tab passes the editor itself rather than the current focus widget.
        FocusChanged(ParamsPgControl->currentWidget() == scriptTabSheet ? ScriptEditor
                                                                        : QApplication::focusWidget());
    });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(TopToolsPanel);
    root->addWidget(ParamsPgControl, 1);
    // Wired after all pages are built, since it reaches controls on every tab; ClearModified then
    // drops any mark the setup left.
    ConnectModifiedSignals();
    ApplyMode();
    ClearModified();
}

// Members such as params_ and outputs_ are destroyed before the QWidget base deletes its children,
// which is why the tab widget is deleted here first.
TScriptEditorFrame::~TScriptEditorFrame() {
    // The pages' controls go while the pages that handle their signals are still there.
    delete ParamsPgControl;
}

QLabel* TScriptEditorFrame::Label(const char* name) {
    auto* label = Named(new QLabel, name);
    // Kept by object name so that Localize can caption the label from LabelCaptions.
    labels_.emplace_back(name, label);
    return label;
}

QWidget* TScriptEditorFrame::BuildNamePage() {
    auto* page = Named(new QWidget, "CommonTabSheet");
    ExpertNameEdit = Named(new QLineEdit, "ExpertNameEdit");
    ExpertShortNameEdit = Named(new QLineEdit, "ExpertShortNameEdit");
    LabelMaskEdit = Named(new QLineEdit, "LabelMaskEdit");
    placementComboBox = Named(new QComboBox, "placementComboBox");
    psevdoEdit = Named(new QLineEdit, "psevdoEdit");
    eventBaseComboBox = Named(new QComboBox, "eventBaseComboBox");
    IndicatorLockCheckBox = Named(new QCheckBox, "IndicatorLockCheckBox");
    ExpertNotesMemo = Named(new QPlainTextEdit, "ExpertNotesMemo");
    ExpertNotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ExpertNotesMemo->setMinimumSize(250, 100);
    PasswdEdit = Named(new QLineEdit, "PasswdEdit");
    ConfirmPasswdEdit = Named(new QLineEdit, "ConfirmPasswdEdit");
    for (QLineEdit* e : {PasswdEdit, ConfirmPasswdEdit})
        e->setEchoMode(QLineEdit::Password);

    // Both modes share the grid; the rows of the other mode are hidden (ApplyMode).
    auto* grid = NewDetailGrid();
    grid->setContentsMargins(5, 5, 5, 5);
    AddDetailRows(*grid,
                  {{Label("ExpertnameLabel"), ExpertNameEdit},
                   {Label("ExpertShortNameLabel"), ExpertShortNameEdit},
                   {Label("LabelMaskLabel"), LabelMaskEdit},
                   {Label("placementLabel"), placementComboBox},
                   {Label("eventBaseLabel"), eventBaseComboBox},
                   {Label("psevdoLabel"), psevdoEdit},
                   {new QLabel, IndicatorLockCheckBox},
                   {Label("ExpertNotesLabel"), ExpertNotesMemo},
                   {Label("IndicatorPasswdLabel"), PasswdEdit},
                   {Label("IndocatorConfirmPasswdLabel"), ConfirmPasswdEdit}},
                  Qt::AlignTop);
    page->setLayout(grid);
    return page;
}

QWidget* TScriptEditorFrame::BuildScriptPage() {
    auto* page = Named(new QWidget, "scriptTabSheet");
    ScriptEditor = Named(new QsciScintilla, "ScriptEditor");
    // Windows line ends in the editor match the CR LF text that WithCrLf feeds it.
    ScriptEditor->setEolMode(QsciScintilla::EolWindows);
    for (int margin = 0; margin < ScriptEditor->margins(); ++margin)
        ScriptEditor->setMarginWidth(margin, 0);
    ScriptEditor->setFont(QFont(QStringLiteral("Courier New"), 10));
    errorPane = Named(new QListWidget, "errorPane");
    errorPane->setMaximumHeight(40);
    // Tools is given this editor and editorOptions_, which PrepareLayout fills later.
    Tools = new TScriptPageTools(*ScriptEditor, editorOptions_, *this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ScriptEditor, 1);
    column->addWidget(Tools->ExprToolbar);
    column->addWidget(errorPane);
    return page;
}

void TScriptEditorFrame::ConnectModifiedSignals() {
    auto mark = [this] { MarkModified(); };
    // Every change, also the frame's own filling of the detail controls.
    for (QLineEdit* e : {ExpertNameEdit, PasswdEdit, ConfirmPasswdEdit, paramDNameEdit, defValueEdit,
                         minBoundsEdit, maxBoundsEdit, OutDNEdit})
        connect(e, &QLineEdit::textChanged, this, mark);
    connect(ExpertNotesMemo, &QPlainTextEdit::textChanged, this, mark);
    for (QComboBox* c : {placementComboBox, eventBaseComboBox, ILComboBox, WidthsComboBoxEx, PsComboBox})
        connect(c, &QComboBox::currentIndexChanged, this, mark);
    for (QCheckBox* c : {readOnlyCheckBox, IndicatorLockCheckBox, HideInInspectCheckBox})
        connect(c, &QCheckBox::stateChanged, this, mark);
    connect(ColorBox, &TColorButton::ColorChanged, this, mark);
    connect(HorLinesFrame->valueEdit, &QLineEdit::textChanged, this, mark);
    connect(HorLinesFrame->ColorBox, &TColorButton::ColorChanged, this, mark);
    for (QComboBox* c : {HorLinesFrame->WidthsComboBoxEx, HorLinesFrame->PsComboBox})
        connect(c, &QComboBox::currentIndexChanged, this, mark);
    for (QPushButton* b : {HorLinesFrame->NewButton, HorLinesFrame->DeleteButton, HorLinesFrame->MoveUpButton,
                           HorLinesFrame->MoveDownButton})
        connect(b, &QPushButton::clicked, this, mark);
    // Only what the user types.
    for (QLineEdit* e : {ExpertShortNameEdit, LabelMaskEdit, psevdoEdit, paramNameEdit, outNedit})
        connect(e, &QLineEdit::textEdited, this, mark);
    connect(ScriptEditor, &QsciScintilla::modificationChanged, this, [this](bool changed) {
        if (changed)
            MarkModified();
    });
}

void TScriptEditorFrame::SetTradingSystemMode(bool tradingSystem) {
    tradingSystem_ = tradingSystem;
    ApplyMode();
}

void TScriptEditorFrame::ApplyMode() {
    // Labels are looked up by object name among the frame's children, because Label keeps them in
    // no member.
    auto labelOf = [this](const char* name) { return findChild<QLabel*>(QLatin1String(name)); };
    for (QWidget* w : {static_cast<QWidget*>(labelOf("psevdoLabel")), static_cast<QWidget*>(psevdoEdit),
                       static_cast<QWidget*>(labelOf("placementLabel")),
                       static_cast<QWidget*>(placementComboBox), outputDetails_})
        w->setVisible(!tradingSystem_);
    for (QWidget* w : {static_cast<QWidget*>(labelOf("eventBaseLabel")),
                       static_cast<QWidget*>(eventBaseComboBox), static_cast<QWidget*>(EditButton)})
        w->setVisible(tradingSystem_);
    // The horizontal lines tab appears only for indicators.
    ParamsPgControl->setTabVisible(ParamsPgControl->indexOf(HLTabSheet), !tradingSystem_);
}

void TScriptEditorFrame::Localize() {
    ApplyDialogFont(this);
    // The editor keeps its own font.
    if (auto* lexer = ScriptEditor->lexer())
        ScriptEditor->setFont(lexer->defaultFont(0));
    HorLinesFrame->Localize();
    Tools->Localize();
    for (const auto& [name, label] : labels_)
        for (const TCaption& c : LabelCaptions)
            if (name == c.Control)
                label->setText(CaptionText(c));
    // Tabs are captioned by page through indexOf, not by position.
    const struct {
        QWidget* Page;
        int Id;
        const char* Default;
    } pages[] = {{CommonTabSheet, 90006, "Studies"},
                 {inputParamsTabSheet, 90008, "Input"},
                 {calcTabSheet, 90007, "Output"},
                 {HLTabSheet, 90139, "Horizontal line"},
                 {scriptTabSheet, 90046, "Script"}};
    for (const auto& p : pages)
        ParamsPgControl->setTabText(ParamsPgControl->indexOf(p.Page), Term(p.Id, p.Default));
    IndicatorLockCheckBox->setText(Term(90051, "Indicator lock"));
    params_->Localize();
    outputs_->Localize();
    SaveTBItem->setText(Term(90319, "Save"));
    ExitTBItem->setText(Term(90004, "Close"));
    {
        // The placement items are rebuilt with their signals blocked, so relocalizing neither
        // marks the definition modified nor loses the choice: index 2 before is index 2 after.
        const int placement = placementComboBox->currentIndex();
        const QSignalBlocker block(placementComboBox);
        placementComboBox->clear();
        placementComboBox->addItems(
            {Term(90155, "Inquiry for placement"), Term(90156, "Prace frame"), Term(90157, "New frame")});
        placementComboBox->setCurrentIndex(placement);
    }
}

void TScriptEditorFrame::PrepareLayout() {
    // Filling with signals blocked keeps these setup changes from marking the definition modified.
    const QSignalBlocker blockStyles(PsComboBox);
    FillPenStyleCombo(PsComboBox, true);
    PsComboBox->setCurrentIndex(0);
    const QSignalBlocker blockTypes(ParamTypeComboBox);
    ParamTypeComboBox->clear();
    for (const TpropertyTypeDiscriptor& type : PropertyTypeDescriptors())
        ParamTypeComboBox->addItem(ToQ(type.DisplayName));
    const QSignalBlocker blockEvents(eventBaseComboBox);
    eventBaseComboBox->clear();
    eventBaseComboBox->addItems({Term(90183, "Each Tick"), Term(90184, "Complete bar")});
    eventBaseComboBox->setCurrentIndex(0);
    AttachScriptLexer(*ScriptEditor);
    // Without program options, the editor options stay as they are and are still applied.
    if (TProgramOptions* options = ProgramOptions())
        editorOptions_.Load(options->OptionTree());
    ApplyEditorOptions(editorOptions_, *ScriptEditor);
}

void TScriptEditorFrame::FocusChanged(QWidget* control) {
    Tools->UpdateEditActions(control);
}

void TScriptEditorFrame::MarkModified() {
    modified_ = true;
    // Every edit re-enables Save, even after a save has disabled it.
    SaveTBItem->setEnabled(true);
}

void TScriptEditorFrame::ClearModified() {
    modified_ = false;
    SaveTBItem->setEnabled(false);
    // The editor reports its next change only from an unmodified state: without this a script
    // mended after a save could not be saved again.
    ScriptEditor->setModified(false);
}

void TScriptEditorFrame::SetStandardLock(bool standard) {
    standard_ = standard;
    // A standard definition keeps its structure. Its short name, parameter name and type, output
    // variable name, script, and add, delete and parameter move buttons are disabled; the other
    // controls stay as they were.
    for (QWidget* w : {static_cast<QWidget*>(ExpertShortNameEdit), static_cast<QWidget*>(paramNameEdit),
                       static_cast<QWidget*>(ParamTypeComboBox), static_cast<QWidget*>(outNedit),
                       static_cast<QWidget*>(ScriptEditor), static_cast<QWidget*>(NewParamButton),
                       static_cast<QWidget*>(deleteParamButton), static_cast<QWidget*>(inpMoveUpButton),
                       static_cast<QWidget*>(inpMoveDownButton), static_cast<QWidget*>(NewButton),
                       static_cast<QWidget*>(DeleteButton)})
        w->setEnabled(!standard);
}

void TScriptEditorFrame::ClearControls() {
    for (QLineEdit* e :
         {ExpertNameEdit, ExpertShortNameEdit, LabelMaskEdit, psevdoEdit, PasswdEdit, ConfirmPasswdEdit})
        e->clear();
    ExpertNotesMemo->clear();
    // A cleared frame shows the second event kind, disabled.
    eventBaseComboBox->setCurrentIndex(1);
    eventBaseComboBox->setEnabled(false);
    ExpertsListBox->clear();
    vstParams->clear();
    ScriptEditor->clear();
    errorPane->clear();
    params_->ClearParamControls();
    outputs_->ClearOutputControls();
}

void TScriptEditorFrame::LoadDefinition(TSignal* definition) {
    definition_ = nullptr; // no store while the controls are refilled
    ClearModified();
    // A null definition unlocks the controls.
    SetStandardLock(definition && definition->Standard);
    ClearControls();
    definition_ = definition;
    if (!definition)
        return;
    HorLinesFrame->SetLevels(&definition->Levels);
    // The lexer is given the definition only when it is a TExprLexer.
    if (auto* lexer = qobject_cast<TExprLexer*>(ScriptEditor->lexer()))
        lexer->Highlighter().SetDefinition(definition);
    ScriptEditor->setText(WithCrLf(definition->ScriptText));
    // Resets the editor's flag after loading, so that the user's first edit emits
    // modificationChanged.
    ScriptEditor->setModified(false);
    ExpertNameEdit->setText(ToQ(definition->SigName));
    ExpertShortNameEdit->setText(ToQ(definition->ShortName));
    ExpertNotesMemo->setPlainText(ToQ(definition->Notes));
    LabelMaskEdit->setText(ToQ(definition->LabelMask));
    placementComboBox->setCurrentIndex(definition->Placement);
    psevdoEdit->setText(ToQ(definition->InspectAlias));
    IndicatorLockCheckBox->setChecked(definition->Locked);
    // The fields hold the stored (protected) form: an untouched pair keeps it.
    PasswdEdit->setText(ToQ(definition->EditPassword));
    ConfirmPasswdEdit->setText(ToQ(definition->EditPassword));

    // The parameter details stay disabled unless there is a first parameter to show. The outputs
    // below follow the same rule and show output 0.
    params_->SetParamControlsEnabled(false);
    for (int i = 0; i < definition->Parameters.Count(); ++i)
        new QTreeWidgetItem(vstParams, QStringList{ToQ(definition->Parameters.GetItem(i)->Name)});
    if (vstParams->topLevelItemCount() > 0) {
        vstParams->setCurrentItem(vstParams->topLevelItem(0));
        params_->SetParamControlsEnabled(true);
    }
    outputs_->SetOutputControlsEnabled(false);
    for (int i = 0; i < definition->GetOutputCount(); ++i)
        ExpertsListBox->addItem(ToQ(definition->GetOutput(i).VarName));
    if (ExpertsListBox->count() > 0) {
        ExpertsListBox->setCurrentRow(0);
        outputs_->ShowOutput(definition->GetOutput(0));
        outputs_->SetOutputControlsEnabled(true);
    }
    // The refill above fires the change signals; clearing again leaves a freshly loaded definition
    // unmodified.
    ClearModified();
}

bool TScriptEditorFrame::Validate(bool& maySave, bool& scriptFailed) {
    // The parameter page stores first. For an indicator the selected output and the current level
    // follow, each only when the one before succeeded.
    bool stored = StoreSelectedParam();
    if (stored && !tradingSystem_)
        stored = StoreSelectedOutput() && HorLinesFrame->CommitCurrent();
    if (!stored) {
        // scriptFailed is left untouched on this path.
        maySave = false;
        return false;
    }
    maySave = BuildDefinition(scriptFailed);
    return maySave;
}

void TScriptEditorFrame::Refuse(const QString& text) {
    // Titled like the enclosing window, with no icon and only an OK button.
    QMessageBox box(QMessageBox::NoIcon, window()->windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

bool TScriptEditorFrame::BuildDefinition(bool& scriptFailed) {
    bool maySave = true;
    scriptFailed = false;
    // Without a loaded definition nothing is written and the save is refused.
    if (!definition_)
        return false;
    TSignal& d = *definition_;
    // The fields are written into the definition before any check, so a refused save still leaves
    // them changed.
    d.SigName = FromQ(ExpertNameEdit->text());
    d.ShortName = FromQ(ExpertShortNameEdit->text());
    // Notes go back with CR LF line ends, like the script.
    d.Notes = FromQ(ExpertNotesMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    d.LabelMask = FromQ(LabelMaskEdit->text());
    d.Placement = placementComboBox->currentIndex();
    // No selection (-1) is stored as kind 0.
    d.RealTimeEventKind = static_cast<uint8_t>(std::max(eventBaseComboBox->currentIndex(), 0));
    d.InspectAlias = FromQ(psevdoEdit->text());
    d.Locked = IndicatorLockCheckBox->isChecked();

    // A name error is shown, but the script and passwords are still checked afterwards.
    if (const int code = ValidateNames(d)) {
        Refuse(ToQ(ValidatorErrorText(code)));
        maySave = false;
    }

    d.ScriptText = FromQ(ScriptEditor->text());
    TscriptValidateInfo check;
    ValidateScript(d, check);
    errorPane->clear();
    if (check.Code != 0) {
        ShowScriptError(check.Position, check.Message);
        scriptFailed = true;
        // The user may still save a failing script by confirming; any other answer refuses the
        // save. Either way the script tab opens and the editor takes focus.
        if (TConfirmWindow::Execute(
                FromQ(Term(90047, "Script does not pass check ! Are you really want to save !")), this) !=
            mrOk)
            maySave = false;
        ParamsPgControl->setCurrentWidget(scriptTabSheet);
        ScriptEditor->setFocus();
    }
    if (!CheckPasswords())
        maySave = false;
    return maySave;
}

void TScriptEditorFrame::ShowScriptError(int position, const std::string& message) {
    errorPane->addItem(ToQ(message));
    if (position < 0)
        return;
    // The checker counts from the script's first non-blank character.
    const std::string& script = definition_->ScriptText;
    // For example, with 3 leading blanks and a reported position of 10, offset 13 is turned into
    // the editor's line and column.
    const TScriptLineColumn at = ScriptOffsetToLineColumn(script, LeadingBlankCount(script) + position);
    ScriptEditor->setCursorPosition(at.Line, at.Column);
}

bool TScriptEditorFrame::CheckPasswords() {
    const std::string password = FromQ(PasswdEdit->text());
    // When the two fields differ, the user is asked whether to keep the old password; confirming
    // leaves the stored one and lets the save go on.
    if (password != FromQ(ConfirmPasswdEdit->text()))
        return TConfirmWindow::Execute(
                   FromQ(Term(90054, "Password and confirm password don't equal! Use previous password?")),
                   this) == mrOk;
    if (password == definition_->EditPassword)
        return true; // untouched: the stored form stays
    // A new password goes through SetEditPassword; an invalid one refuses the save.
    try {
        definition_->SetEditPassword(password);
    } catch (const std::invalid_argument&) {
        Refuse(Term("badValueError", "Enter valid value"));
        return false;
    }
    return true;
}

// This handler and the ones after it only forward: the parameter handlers go to params_, where
// their logic lives.
bool TScriptEditorFrame::StoreSelectedParam() {
    return params_->StoreSelectedParam();
}

bool TScriptEditorFrame::StoreSelectedOutput() {
    return outputs_->StoreSelectedOutput();
}

void TScriptEditorFrame::ItemSpeedButtonClick() {
    params_->ItemSpeedButtonClick();
}

void TScriptEditorFrame::NewParamButtonClick() {
    params_->NewParamButtonClick();
}

void TScriptEditorFrame::deleteParamButtonClick() {
    params_->deleteParamButtonClick();
}

void TScriptEditorFrame::MoveParam(int by) {
    params_->MoveParam(by);
}

void TScriptEditorFrame::ParamTypeComboBoxChange() {
    params_->ParamTypeComboBoxChange();
}

bool TScriptEditorFrame::StoreParamNames() {
    return params_->StoreParamNames();
}

// From here on, the handlers forward to the outputs page.
void TScriptEditorFrame::NewButtonClick() {
    outputs_->NewButtonClick();
}

void TScriptEditorFrame::EditButtonClick() {
    outputs_->EditButtonClick();
}

void TScriptEditorFrame::DeleteButtonClick() {
    outputs_->DeleteButtonClick();
}

void TScriptEditorFrame::MoveOutput(int by) {
    outputs_->MoveOutput(by);
}

bool TScriptEditorFrame::StoreOutputVarName() {
    return outputs_->StoreOutputVarName();
}

} // namespace korvane

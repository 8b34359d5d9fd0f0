#include "alerts/ui/ScriptEditorFrame.h"

#include "alerts/ScriptCaret.h"
#include "alerts/TradingSystemOutputs.h"
#include "alerts/ui/EnumEditor.h"
#include "alerts/ui/ExprLexer.h"
#include "alerts/ui/LevelsFrame.h"
#include "alerts/ui/LineLookControls.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/ScriptPageTools.h"
#include "alerts/ui/TradingSystemProperties.h"
#include "core/NumberText.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/NamedWidget.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace korvane {

namespace {

// Detail grids: labels in column 0, fields in column 1.
QGridLayout* NewDetailGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    return grid;
}

QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    for (QPushButton* b : buttons)
        column->addWidget(b);
    column->addStretch(1);
    return column;
}

// Stored scripts end their lines in CR LF; the editor keeps them so, whatever was loaded.
QString WithCrLf(const std::string& text) {
    QString s = ToQ(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString FloatText(double value) {
    return QString::number(value, 'f', 4);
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

QString CaptionText(const TCaption& c) {
    return c.Id ? Term(c.Id, c.Default) : Term(c.Key, c.Default);
}

} // namespace

TScriptEditorFrame::TScriptEditorFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("ScriptEditorFrame"));
    ParamsPgControl = Named(new QTabWidget(this), "ParamsPgControl");
    CommonTabSheet = BuildNamePage();
    inputParamsTabSheet = BuildInputPage();
    calcTabSheet = BuildOutputPage();
    HLTabSheet = Named(new QWidget, "HLTabSheet");
    HorLinesFrame = new THorLFrame(HLTabSheet);
    auto* hl = new QVBoxLayout(HLTabSheet);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(HorLinesFrame);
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
    SaveTBItem->setEnabled(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    connect(ParamsPgControl, &QTabWidget::currentChanged, this, [this] {
        FocusChanged(ParamsPgControl->currentWidget() == scriptTabSheet ? ScriptEditor
                                                                        : QApplication::focusWidget());
    });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(TopToolsPanel);
    root->addWidget(ParamsPgControl, 1);
    ConnectModifiedSignals();
    ApplyMode();
    ClearModified();
}

TScriptEditorFrame::~TScriptEditorFrame() = default;

QLabel* TScriptEditorFrame::Label(const char* name) {
    auto* label = Named(new QLabel, name);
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
    const TRow rows[] = {
        {Label("ExpertnameLabel"), ExpertNameEdit},
        {Label("ExpertShortNameLabel"), ExpertShortNameEdit},
        {Label("LabelMaskLabel"), LabelMaskEdit},
        {Label("placementLabel"), placementComboBox},
        {Label("eventBaseLabel"), eventBaseComboBox},
        {Label("psevdoLabel"), psevdoEdit},
        {new QLabel, IndicatorLockCheckBox},
        {Label("ExpertNotesLabel"), ExpertNotesMemo},
        {Label("IndicatorPasswdLabel"), PasswdEdit},
        {Label("IndocatorConfirmPasswdLabel"), ConfirmPasswdEdit},
    };
    auto* grid = NewDetailGrid();
    grid->setContentsMargins(5, 5, 5, 5);
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        grid->addWidget(rows[r].Label, r, 0, Qt::AlignTop);
        grid->addWidget(rows[r].Field, r, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(static_cast<int>(std::size(rows)), 1);
    page->setLayout(grid);
    return page;
}

QWidget* TScriptEditorFrame::BuildInputPage() {
    auto* page = Named(new QWidget, "inputParamsTabSheet");
    vstParams = Named(new QTreeWidget, "vstParams");
    vstParams->setHeaderHidden(true);
    vstParams->setRootIsDecorated(false);
    vstParams->setColumnCount(1);
    vstParams->setFixedWidth(150);
    NewParamButton = NewDialogButton(page, "NewParamButton");
    deleteParamButton = NewDialogButton(page, "deleteParamButton");
    inpMoveUpButton = NewDialogButton(page, "inpMoveUpButton");
    inpMoveDownButton = NewDialogButton(page, "inpMoveDownButton");
    readOnlyCheckBox = Named(new QCheckBox, "readOnlyCheckBox");
    paramNameEdit = Named(new QLineEdit, "paramNameEdit");
    paramDNameEdit = Named(new QLineEdit, "paramDNameEdit");
    ParamTypeComboBox = Named(new QComboBox, "ParamTypeComboBox");
    defValueEdit = Named(new QLineEdit, "defValueEdit");
    ILPanel = Named(new QWidget, "ILPanel");
    ILComboBox = Named(new QComboBox, "ILComboBox");
    ItemSpeedButton = NewDialogButton(ILPanel, "ItemSpeedButton");
    ItemSpeedButton->setText(QStringLiteral("..."));
    ItemSpeedButton->setFixedWidth(28);
    auto* il = new QHBoxLayout(ILPanel);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(ILComboBox, 1);
    il->addWidget(ItemSpeedButton);
    minBoundsEdit = Named(new QLineEdit, "minBoundsEdit");
    maxBoundsEdit = Named(new QLineEdit, "maxBoundsEdit");

    auto* grid = NewDetailGrid();
    grid->addWidget(readOnlyCheckBox, 0, 1);
    grid->addWidget(Label("paramNameLabel"), 1, 0);
    grid->addWidget(paramNameEdit, 1, 1);
    grid->addWidget(Label("paramDnameLabel"), 2, 0);
    grid->addWidget(paramDNameEdit, 2, 1);
    grid->addWidget(Label("paramTypeLabel"), 3, 0);
    grid->addWidget(ParamTypeComboBox, 3, 1);
    grid->addWidget(Label("defValueLabel"), 4, 0);
    grid->addWidget(defValueEdit, 4, 1);
    grid->addWidget(ILPanel, 4, 1); // the default cell holds the edit or the value list
    grid->addWidget(Label("minBoundsLabel"), 5, 0);
    grid->addWidget(minBoundsEdit, 5, 1);
    grid->addWidget(Label("maxBoundsLabel"), 6, 0);
    grid->addWidget(maxBoundsEdit, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(5, 5, 5, 5);
    row->addWidget(vstParams);
    row->addLayout(grid, 1);
    row->addLayout(ButtonColumn({NewParamButton, deleteParamButton, inpMoveUpButton, inpMoveDownButton}));

    connect(vstParams, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (!current || !definition_)
                    return;
                // A refused store of the parameter being left keeps it selected.
                if (previous && previous != current) {
                    QSignalBlocker block(vstParams);
                    vstParams->setCurrentItem(previous);
                    const bool stored = StoreSelectedParam();
                    if (!stored)
                        return;
                    vstParams->setCurrentItem(current);
                }
                if (TSignalProperty* p = SelectedParam()) {
                    SelectParamType(p->GetTypeName());
                    ShowParam(*p);
                }
            });
    connect(ItemSpeedButton, &QPushButton::clicked, this, [this] { ItemSpeedButtonClick(); });
    connect(NewParamButton, &QPushButton::clicked, this, [this] { NewParamButtonClick(); });
    connect(deleteParamButton, &QPushButton::clicked, this, [this] { deleteParamButtonClick(); });
    connect(inpMoveUpButton, &QPushButton::clicked, this, [this] { inpMoveUpButtonClick(); });
    connect(inpMoveDownButton, &QPushButton::clicked, this, [this] { inpMoveDownButtonClick(); });
    connect(ParamTypeComboBox, &QComboBox::activated, this, [this] { ParamTypeComboBoxChange(); });
    for (QLineEdit* e : {paramNameEdit, paramDNameEdit})
        connect(e, &QLineEdit::editingFinished, this, [this] { StoreParamNames(); });
    return page;
}

QWidget* TScriptEditorFrame::BuildOutputPage() {
    auto* page = Named(new QWidget, "calcTabSheet");
    ExpertsListBox = Named(new TAdvListBox, "ExpertsListBox");
    ExpertsListBox->setMinimumWidth(150);
    NewButton = NewDialogButton(page, "NewButton");
    EditButton = NewDialogButton(page, "EditButton");
    DeleteButton = NewDialogButton(page, "DeleteButton");
    outMoveUpButton = NewDialogButton(page, "outMoveUpButton");
    outMoveDownButton = NewDialogButton(page, "outMoveDownButton");
    outNedit = Named(new QLineEdit, "outNedit");
    OutDNEdit = Named(new QLineEdit, "OutDNEdit");
    ColorBox = NewColorBox("ColorBox");
    WidthsComboBoxEx = NewWidthsList();
    PsComboBox = Named(new QComboBox, "PsComboBox");
    HideInInspectCheckBox = Named(new QCheckBox, "HideInInspectCheckBox");

    outputDetails_ = Named(new QWidget, "OutputDetails");
    auto* grid = NewDetailGrid();
    grid->setContentsMargins(0, 0, 0, 0);
    const TRow rows[] = {
        {Label("outNLabel"), outNedit},        {Label("OutDNLabelLabel"), OutDNEdit},
        {Label("linecolorLabel"), ColorBox},   {Label("lineWidthLabel"), WidthsComboBoxEx},
        {Label("lineStyleLabel"), PsComboBox}, {Label("HideInInspectLabel"), HideInInspectCheckBox},
    };
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        grid->addWidget(rows[r].Label, r, 0);
        grid->addWidget(rows[r].Field, r, 1);
    }
    grid->setRowStretch(static_cast<int>(std::size(rows)), 1);
    grid->setColumnStretch(1, 1);
    outputDetails_->setLayout(grid);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(5, 5, 5, 5);
    row->addWidget(ExpertsListBox);
    row->addWidget(outputDetails_, 1);
    row->addLayout(ButtonColumn({NewButton, EditButton, DeleteButton, outMoveUpButton, outMoveDownButton}));

    ExpertsListBox->onBeforeSellChanged = [this](TAdvListBox*, bool& canChange) {
        canChange = tradingSystem_ || StoreSelectedOutput();
    };
    connect(ExpertsListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!tradingSystem_)
            if (TsignalPointDescriptor* o = SelectedOutput())
                ShowOutput(*o);
    });
    connect(WidthsComboBoxEx, &QComboBox::activated, this, [this](int index) {
        FillPenStyleComboForWidth(PsComboBox, true, index + 1);
        PsComboBox->setCurrentIndex(0);
    });
    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(ExpertsListBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (tradingSystem_)
            EditButtonClick();
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(outMoveUpButton, &QPushButton::clicked, this, [this] { outMoveUpButtonClick(); });
    connect(outMoveDownButton, &QPushButton::clicked, this, [this] { outMoveDownButtonClick(); });
    connect(outNedit, &QLineEdit::editingFinished, this, [this] { StoreOutputVarName(); });
    return page;
}

QWidget* TScriptEditorFrame::BuildScriptPage() {
    auto* page = Named(new QWidget, "scriptTabSheet");
    ScriptEditor = Named(new QsciScintilla, "ScriptEditor");
    ScriptEditor->setEolMode(QsciScintilla::EolWindows);
    for (int margin = 0; margin < ScriptEditor->margins(); ++margin)
        ScriptEditor->setMarginWidth(margin, 0);
    ScriptEditor->setFont(QFont(QStringLiteral("Courier New"), 10));
    errorPane = Named(new QListWidget, "errorPane");
    errorPane->setMaximumHeight(40);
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
    auto labelOf = [this](const char* name) { return findChild<QLabel*>(QLatin1String(name)); };
    for (QWidget* w : {static_cast<QWidget*>(labelOf("psevdoLabel")), static_cast<QWidget*>(psevdoEdit),
                       static_cast<QWidget*>(labelOf("placementLabel")),
                       static_cast<QWidget*>(placementComboBox), outputDetails_})
        w->setVisible(!tradingSystem_);
    for (QWidget* w : {static_cast<QWidget*>(labelOf("eventBaseLabel")),
                       static_cast<QWidget*>(eventBaseComboBox), static_cast<QWidget*>(EditButton)})
        w->setVisible(tradingSystem_);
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
    readOnlyCheckBox->setText(Term(90132, "Read only"));
    NewParamButton->setText(Term(90013, "New"));
    deleteParamButton->setText(Term(90014, "Delete"));
    NewButton->setText(Term(90020, "New"));
    DeleteButton->setText(Term(90022, "Delete"));
    EditButton->setText(Term("EditButton", "Edit"));
    for (QPushButton* b : {inpMoveUpButton, outMoveUpButton})
        b->setText(Term(90140, "Move Up"));
    for (QPushButton* b : {inpMoveDownButton, outMoveDownButton})
        b->setText(Term(90141, "Move Down"));
    SaveTBItem->setText(Term(90319, "Save"));
    ExitTBItem->setText(Term(90004, "Close"));
    {
        const int placement = placementComboBox->currentIndex();
        const QSignalBlocker block(placementComboBox);
        placementComboBox->clear();
        placementComboBox->addItems(
            {Term(90155, "Inquiry for placement"), Term(90156, "Prace frame"), Term(90157, "New frame")});
        placementComboBox->setCurrentIndex(placement);
    }
    duplicateInput_ = Term(90031, "Input variable %varname% alredy exist");
    duplicateOutput_ = Term(90030, "Output variable %varname% alredy exist");
    badLineWidth_ = Term("badLineWidthError", "Line width mast be in 0..10");
}

void TScriptEditorFrame::PrepareLayout() {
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
    if (TProgramOptions* options = ProgramOptions())
        editorOptions_.Load(options->OptionTree());
    ApplyEditorOptions(editorOptions_, *ScriptEditor);
}

void TScriptEditorFrame::FocusChanged(QWidget* control) {
    Tools->UpdateEditActions(control);
}

void TScriptEditorFrame::MarkModified() {
    modified_ = true;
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
    eventBaseComboBox->setCurrentIndex(1);
    eventBaseComboBox->setEnabled(false);
    ExpertsListBox->clear();
    vstParams->clear();
    ScriptEditor->clear();
    errorPane->clear();
    ClearParamControls();
    ClearOutputControls();
}

void TScriptEditorFrame::LoadDefinition(TSignal* definition) {
    definition_ = nullptr; // no store while the controls are refilled
    ClearModified();
    SetStandardLock(definition && definition->Standard);
    ClearControls();
    definition_ = definition;
    if (!definition)
        return;
    HorLinesFrame->SetLevels(&definition->Levels);
    if (auto* lexer = qobject_cast<TExprLexer*>(ScriptEditor->lexer()))
        lexer->Highlighter().SetDefinition(definition);
    ScriptEditor->setText(WithCrLf(definition->ScriptText));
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

    SetParamControlsEnabled(false);
    for (int i = 0; i < definition->Parameters.Count(); ++i)
        new QTreeWidgetItem(vstParams, QStringList{ToQ(definition->Parameters.GetItem(i)->Name)});
    if (vstParams->topLevelItemCount() > 0) {
        vstParams->setCurrentItem(vstParams->topLevelItem(0));
        SetParamControlsEnabled(true);
    }
    SetOutputControlsEnabled(false);
    for (int i = 0; i < definition->GetOutputCount(); ++i)
        ExpertsListBox->addItem(ToQ(definition->GetOutput(i).VarName));
    if (ExpertsListBox->count() > 0) {
        ExpertsListBox->setCurrentRow(0);
        ShowOutput(definition->GetOutput(0));
        SetOutputControlsEnabled(true);
    }
    ClearModified();
}

bool TScriptEditorFrame::Validate(bool& maySave, bool& scriptFailed) {
    bool stored = StoreSelectedParam();
    if (stored && !tradingSystem_)
        stored = StoreSelectedOutput() && HorLinesFrame->CommitCurrent();
    if (!stored) {
        maySave = false;
        return false;
    }
    maySave = BuildDefinition(scriptFailed);
    return maySave;
}

void TScriptEditorFrame::Refuse(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, window()->windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

bool TScriptEditorFrame::BuildDefinition(bool& scriptFailed) {
    bool maySave = true;
    scriptFailed = false;
    if (!definition_)
        return false;
    TSignal& d = *definition_;
    d.SigName = FromQ(ExpertNameEdit->text());
    d.ShortName = FromQ(ExpertShortNameEdit->text());
    d.Notes = FromQ(ExpertNotesMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    d.LabelMask = FromQ(LabelMaskEdit->text());
    d.Placement = placementComboBox->currentIndex();
    d.RealTimeEventKind = static_cast<uint8_t>(std::max(eventBaseComboBox->currentIndex(), 0));
    d.InspectAlias = FromQ(psevdoEdit->text());
    d.Locked = IndicatorLockCheckBox->isChecked();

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
    const TScriptLineColumn at = ScriptOffsetToLineColumn(script, LeadingBlankCount(script) + position);
    ScriptEditor->setCursorPosition(at.Line, at.Column);
}

bool TScriptEditorFrame::CheckPasswords() {
    const std::string password = FromQ(PasswdEdit->text());
    if (password != FromQ(ConfirmPasswdEdit->text()))
        return TConfirmWindow::Execute(
                   FromQ(Term(90054, "Password and confirm password don't equal! Use previous password?")),
                   this) == mrOk;
    if (password == definition_->EditPassword)
        return true; // untouched: the stored form stays
    try {
        definition_->SetEditPassword(password);
    } catch (const std::invalid_argument&) {
        Refuse(Term("badValueError", "Enter valid value"));
        return false;
    }
    return true;
}

// Parameters.

TSignalProperty* TScriptEditorFrame::SelectedParam() const {
    const int index = vstParams->indexOfTopLevelItem(vstParams->currentItem());
    if (!definition_ || index < 0 || index >= definition_->Parameters.Count())
        return nullptr;
    return definition_->Parameters.GetItem(index);
}

void TScriptEditorFrame::SelectParamType(const std::string& typeName) {
    const QString key = ToQ(typeName);
    for (const TpropertyTypeDiscriptor& type : PropertyTypeDescriptors())
        if (ToQ(type.TypeKey).compare(key, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker block(ParamTypeComboBox);
            ParamTypeComboBox->setCurrentIndex(type.Index);
            return;
        }
}

void TScriptEditorFrame::ClearParamControls() {
    for (QLineEdit* e : {paramNameEdit, paramDNameEdit, minBoundsEdit, maxBoundsEdit, defValueEdit})
        e->clear();
    ParamTypeComboBox->setCurrentIndex(-1);
    readOnlyCheckBox->setChecked(false);
    ILComboBox->clear();
}

void TScriptEditorFrame::SetParamControlsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(paramNameEdit), static_cast<QWidget*>(paramDNameEdit),
                       static_cast<QWidget*>(ParamTypeComboBox), static_cast<QWidget*>(defValueEdit),
                       static_cast<QWidget*>(minBoundsEdit), static_cast<QWidget*>(maxBoundsEdit),
                       static_cast<QWidget*>(readOnlyCheckBox), static_cast<QWidget*>(ILComboBox),
                       static_cast<QWidget*>(ItemSpeedButton)})
        w->setEnabled(enabled);
    if (standard_)
        for (QWidget* w : {static_cast<QWidget*>(paramNameEdit), static_cast<QWidget*>(ParamTypeComboBox)})
            w->setEnabled(false);
}

void TScriptEditorFrame::ShowParam(const TSignalProperty& parameter) {
    for (QLineEdit* e : {minBoundsEdit, maxBoundsEdit, defValueEdit})
        e->clear();
    paramNameEdit->setText(ToQ(parameter.Name));
    paramDNameEdit->setText(ToQ(parameter.DisplayName));
    readOnlyCheckBox->setChecked(parameter.ReadOnly);
    const auto* inList = dynamic_cast<const TIntegerInListSP*>(&parameter);
    const auto* boundInt = dynamic_cast<const TBoundIntegerSP*>(&parameter);
    const auto* boundFloat = dynamic_cast<const TboundDoubleSP*>(&parameter);
    const bool bounded = boundInt || boundFloat;
    for (const char* name : {"minBoundsLabel", "maxBoundsLabel"})
        findChild<QLabel*>(QLatin1String(name))->setVisible(bounded);
    minBoundsEdit->setVisible(bounded);
    maxBoundsEdit->setVisible(bounded);
    defValueEdit->setVisible(!inList);
    ILPanel->setVisible(inList);
    ItemSpeedButton->setEnabled(inList && inList->ListKind == "enumeration");
    if (inList) {
        const QSignalBlocker block(ILComboBox);
        ILComboBox->clear();
        for (const std::string& item : inList->Items)
            ILComboBox->addItem(ToQ(item));
        ILComboBox->setCurrentIndex(inList->Value < ILComboBox->count() ? inList->Value : -1);
    } else if (boundFloat) {
        minBoundsEdit->setText(FloatText(boundFloat->MinValue));
        maxBoundsEdit->setText(FloatText(boundFloat->MaxValue));
        defValueEdit->setText(FloatText(boundFloat->Value));
    } else if (boundInt) {
        minBoundsEdit->setText(QString::number(boundInt->MinValue));
        maxBoundsEdit->setText(QString::number(boundInt->MaxValue));
        defValueEdit->setText(QString::number(boundInt->Value));
    } else if (dynamic_cast<const TIntegerSP*>(&parameter)) {
        defValueEdit->setText(QString::number(parameter.GetAsInteger()));
    } else {
        defValueEdit->setText(FloatText(parameter.GetAsFloat()));
    }
}

bool TScriptEditorFrame::StoreSelectedParam() {
    TSignalProperty* parameter = SelectedParam();
    if (!parameter)
        return true;
    if (!StoreParamNames() || !ApplyParamValues(*parameter))
        return false;
    vstParams->currentItem()->setText(0, ToQ(parameter->Name));
    return true;
}

bool TScriptEditorFrame::StoreParamNames() {
    TSignalProperty* parameter = SelectedParam();
    if (!parameter)
        return true;
    if (!ApplyParamNames(*parameter))
        return false;
    vstParams->currentItem()->setText(0, ToQ(parameter->Name));
    return true;
}

void TScriptEditorFrame::NewParamButtonClick() {
    if (!definition_ || !StoreSelectedParam())
        return;
    auto parameter = std::make_unique<TIntegerSP>();
    parameter->Name = "no_name_" + std::to_string(QRandomGenerator::global()->bounded(65535));
    parameter->DisplayName = parameter->Name;
    auto* node = new QTreeWidgetItem(QStringList{ToQ(parameter->Name)});
    definition_->Parameters.Add(std::move(parameter));
    vstParams->addTopLevelItem(node);
    {
        const QSignalBlocker block(vstParams); // stored above; the new one is shown below
        vstParams->setCurrentItem(node);
    }
    vstParams->scrollToItem(node);
    MarkModified();
    SetParamControlsEnabled(true);
    SelectParamType("TIntegerSP");
    ShowParam(*SelectedParam());
}

void TScriptEditorFrame::deleteParamButtonClick() {
    const int index = vstParams->indexOfTopLevelItem(vstParams->currentItem());
    if (!definition_ || index < 0)
        return;
    definition_->Parameters.Delete(index);
    MarkModified();
    {
        // The pending edits of the deleted parameter are dropped, not stored.
        const QSignalBlocker block(vstParams);
        delete vstParams->takeTopLevelItem(index);
        vstParams->setCurrentItem(nullptr);
    }
    if (vstParams->topLevelItemCount() == 0) {
        ClearParamControls();
        SetParamControlsEnabled(false);
        return;
    }
    vstParams->setCurrentItem(vstParams->topLevelItem(index > 0 ? index - 1 : 0));
}

void TScriptEditorFrame::MoveParam(int by) {
    if (!StoreSelectedParam())
        return;
    QTreeWidgetItem* node = vstParams->currentItem();
    const int index = vstParams->indexOfTopLevelItem(node);
    const int to = index + by;
    if (!definition_ || index < 0 || to < 0 || to >= vstParams->topLevelItemCount())
        return;
    definition_->Parameters.Exchange(index, to);
    const QSignalBlocker block(vstParams);
    vstParams->takeTopLevelItem(index);
    vstParams->insertTopLevelItem(to, node);
    vstParams->setCurrentItem(node);
    // A new order is an edit: it would otherwise be lost at close without a question.
    MarkModified();
}

void TScriptEditorFrame::ParamTypeComboBoxChange() {
    const int index = vstParams->indexOfTopLevelItem(vstParams->currentItem());
    const int type = ParamTypeComboBox->currentIndex();
    if (!definition_ || index < 0 || type < 0)
        return;
    std::unique_ptr<TSignalProperty> replacement =
        CreateParameterForType(PropertyTypeDescriptors().at(static_cast<size_t>(type)));
    if (!replacement)
        return;
    const TSignalProperty& old = *definition_->Parameters.GetItem(index);
    replacement->Name = old.Name;
    replacement->DisplayName = old.DisplayName;
    MarkModified();
    definition_->Parameters.Replace(index, std::move(replacement));
    ShowParam(*definition_->Parameters.GetItem(index));
}

bool TScriptEditorFrame::ApplyParamNames(TSignalProperty& parameter) {
    const QString typed = paramNameEdit->text();
    const QString name = typed.trimmed();
    for (int i = 0; i < definition_->Parameters.Count(); ++i) {
        const TSignalProperty* other = definition_->Parameters.GetItem(i);
        if (other != &parameter && ToQ(other->Name).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            Refuse(QString(duplicateInput_).replace(QStringLiteral("%varname%"), typed));
            return false;
        }
    }
    parameter.Name = FromQ(typed);
    parameter.DisplayName = FromQ(paramDNameEdit->text());
    return true;
}

bool TScriptEditorFrame::ApplyParamValues(TSignalProperty& parameter) {
    bool result = true;
    parameter.ReadOnly = readOnlyCheckBox->isChecked();
    auto parseFloat = [&](const QLineEdit* edit) {
        double value = 0;
        if (!TryParseFloat(FromQ(edit->text().trimmed()), value)) {
            Refuse(Term(90043, "Pleas enter valid float value"));
            result = false;
            return 0.0;
        }
        return value;
    };
    auto parseInt = [&](const QLineEdit* edit) {
        int32_t value = 0;
        if (!TryParseInt(FromQ(edit->text().trimmed()), value)) {
            Refuse(Term(90044, "Pleas enter valid integer value"));
            result = false;
            return 0;
        }
        return static_cast<int>(value);
    };
    auto outOfBounds = [&](const QString& lo, const QString& hi) {
        Refuse(Term(90045, "Value mast be between \"%Lo%\"..... \"%Hi%\"")
                   .replace(QStringLiteral("%Lo%"), lo)
                   .replace(QStringLiteral("%Hi%"), hi));
        result = false;
    };
    // Both bounds replace the old ones only when both parse; the default is checked against them.
    auto bounded = [&](auto& p, auto parse, auto text) {
        const bool before = result;
        const auto lo = parse(minBoundsEdit);
        const auto hi = parse(maxBoundsEdit);
        if (result == before) {
            p.MinValue = lo;
            p.MaxValue = hi;
        }
        const auto value = parse(defValueEdit);
        if (!p.InBounds(value))
            outOfBounds(text(p.MinValue), text(p.MaxValue));
        return value;
    };
    if (auto* inList = dynamic_cast<TIntegerInListSP*>(&parameter)) {
        inList->Value = ILComboBox->currentIndex();
    } else if (auto* boundFloat = dynamic_cast<TboundDoubleSP*>(&parameter)) {
        boundFloat->SetAsFloat(bounded(*boundFloat, parseFloat, FloatText));
    } else if (auto* boundInt = dynamic_cast<TBoundIntegerSP*>(&parameter)) {
        boundInt->SetAsInteger(bounded(*boundInt, parseInt, [](int v) { return QString::number(v); }));
    } else if (dynamic_cast<TIntegerSP*>(&parameter)) {
        parameter.SetAsInteger(parseInt(defValueEdit));
    } else {
        parameter.SetAsFloat(parseFloat(defValueEdit));
    }
    if (!result)
        return false;
    parameter.DisplayName = FromQ(paramDNameEdit->text());
    if (const int code = ValidateInputVariable(parameter)) {
        Refuse(ToQ(ValidatorErrorText(code)));
        return false;
    }
    return true;
}

void TScriptEditorFrame::ItemSpeedButtonClick() {
    auto* parameter = dynamic_cast<TIntegerInListSP*>(SelectedParam());
    if (!parameter)
        return;
    TIntegerInListSP copy;
    copy.Assign(*parameter);
    if (TEnumEditor::Execute(copy, this) != QDialog::Accepted)
        return;
    const int selected = ILComboBox->currentIndex();
    parameter->Assign(copy);
    const QSignalBlocker block(ILComboBox);
    ILComboBox->clear();
    for (const std::string& item : parameter->Items)
        ILComboBox->addItem(ToQ(item));
    ILComboBox->setCurrentIndex(selected >= 0 && selected < ILComboBox->count() ? selected : 0);
}

// Outputs.

TsignalPointDescriptor* TScriptEditorFrame::SelectedOutput() const {
    const int index = ExpertsListBox->currentRow();
    if (!definition_ || index < 0 || index >= definition_->GetOutputCount())
        return nullptr;
    return &definition_->GetOutput(index);
}

void TScriptEditorFrame::ClearOutputControls() {
    outNedit->clear();
    OutDNEdit->clear();
    ColorBox->SetColor(Qt::black);
    WidthsComboBoxEx->setCurrentIndex(0);
    PsComboBox->setCurrentIndex(0);
    HideInInspectCheckBox->setChecked(false);
}

void TScriptEditorFrame::SetOutputControlsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(outNedit), static_cast<QWidget*>(OutDNEdit),
                       static_cast<QWidget*>(ColorBox), static_cast<QWidget*>(WidthsComboBoxEx),
                       static_cast<QWidget*>(PsComboBox), static_cast<QWidget*>(HideInInspectCheckBox)})
        w->setEnabled(enabled);
    if (standard_)
        outNedit->setEnabled(false);
}

void TScriptEditorFrame::ShowOutput(const TsignalPointDescriptor& output) {
    ClearOutputControls();
    outNedit->setText(ToQ(output.VarName));
    OutDNEdit->setText(ToQ(output.DisplayName));
    ColorBox->SetColor(ToQColor(output.Color));
    WidthsComboBoxEx->setCurrentIndex(std::max(output.Width - 1, 0));
    FillPenStyleComboForWidth(PsComboBox, true, output.Width);
    const int style = PsComboBox->findData(output.Style);
    PsComboBox->setCurrentIndex(style >= 0 ? style : 0);
    HideInInspectCheckBox->setChecked(output.HideInInspect);
}

void TScriptEditorFrame::SelectOutputRow(int row) {
    const QSignalBlocker block(ExpertsListBox);
    ExpertsListBox->setCurrentRow(row);
    if (!tradingSystem_ && row >= 0)
        ShowOutput(definition_->GetOutput(row));
}

void TScriptEditorFrame::NewButtonClick() {
    if (!definition_)
        return;
    if (tradingSystem_) {
        auto point = std::make_unique<TTradingSystemPointDescriptor>();
        bool changed = false;
        if (TTradingSystemProperties::EditPoint(*point, definition_, changed) != mrOk)
            return;
        ExpertsListBox->addItem(ToQ(point->VarName));
        definition_->Outputs->Add(std::move(point));
        MarkModified();
        return;
    }
    if (!StoreSelectedOutput())
        return;
    ClearOutputControls();
    TsignalPointDescriptor& output = definition_->Outputs->AddOutput("");
    output.VarName = "Out";
    ExpertsListBox->addItem(ToQ(output.VarName));
    MarkModified();
    SelectOutputRow(ExpertsListBox->count() - 1);
    SetOutputControlsEnabled(true);
}

void TScriptEditorFrame::EditButtonClick() {
    auto* output = dynamic_cast<TTradingSystemPointDescriptor*>(SelectedOutput());
    if (!tradingSystem_ || !output)
        return;
    // The dialog edits a copy: Cancel, or OK without a change, leaves the output as it was.
    TTradingSystemPointDescriptor copy;
    copy.Assign(*output);
    bool changed = false;
    if (TTradingSystemProperties::EditPoint(copy, definition_, changed) != mrOk || !changed)
        return;
    output->Assign(copy);
    ExpertsListBox->currentItem()->setText(ToQ(output->VarName));
    MarkModified();
}

void TScriptEditorFrame::DeleteButtonClick() {
    const int index = ExpertsListBox->currentRow();
    if (!definition_ || index < 0 || index >= ExpertsListBox->count())
        return;
    definition_->Outputs->Delete(index);
    {
        const QSignalBlocker block(ExpertsListBox);
        delete ExpertsListBox->takeItem(index);
    }
    MarkModified();
    if (ExpertsListBox->count() == 0) {
        ClearOutputControls();
        SetOutputControlsEnabled(false);
        return;
    }
    SelectOutputRow(std::min(index, ExpertsListBox->count() - 1));
}

void TScriptEditorFrame::MoveOutput(int by) {
    if (!definition_ || (!tradingSystem_ && !StoreSelectedOutput()))
        return;
    const int index = ExpertsListBox->currentRow();
    const int to = index + by;
    if (index < 0 || to < 0 || to >= ExpertsListBox->count())
        return;
    definition_->Outputs->Exchange(index, to);
    const QString text = ExpertsListBox->item(index)->text();
    ExpertsListBox->item(index)->setText(ExpertsListBox->item(to)->text());
    ExpertsListBox->item(to)->setText(text);
    MarkModified();
    SelectOutputRow(to);
}

bool TScriptEditorFrame::StoreSelectedOutput() {
    TsignalPointDescriptor* output = SelectedOutput();
    if (!output)
        return true;
    return StoreOutputVarName() && ApplyOutput(*output);
}

bool TScriptEditorFrame::StoreOutputVarName() {
    TsignalPointDescriptor* output = SelectedOutput();
    if (!output)
        return true;
    if (!ApplyOutputVarName(*output))
        return false;
    ExpertsListBox->currentItem()->setText(ToQ(output->VarName));
    return true;
}

bool TScriptEditorFrame::ApplyOutputVarName(TsignalPointDescriptor& output) {
    output.VarName = FromQ(outNedit->text());
    if (const int code = ValidateOutputVarName(output)) {
        Refuse(ToQ(ValidatorErrorText(code)));
        return false;
    }
    return true;
}

bool TScriptEditorFrame::ApplyOutput(TsignalPointDescriptor& output) {
    output.HideInInspect = HideInInspectCheckBox->isChecked();
    output.Color = FromQColor(ColorBox->Color());
    output.Style = PsComboBox->currentIndex() >= 0 ? PsComboBox->currentData().toInt() : 0;
    if (WidthsComboBoxEx->currentIndex() < 0) {
        Refuse(badLineWidth_);
        return false;
    }
    output.Width = WidthsComboBoxEx->currentIndex() + 1;
    output.DisplayName = FromQ(OutDNEdit->text());
    const QString typed = outNedit->text();
    for (int i = 0; i < definition_->GetOutputCount(); ++i) {
        const TsignalPointDescriptor& other = definition_->GetOutput(i);
        if (&other != &output &&
            ToQ(other.VarName).trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0) {
            Refuse(QString(duplicateOutput_).replace(QStringLiteral("%varname%"), typed));
            return false;
        }
    }
    return ApplyOutputVarName(output);
}

} // namespace korvane

/*
 * Implements the two environment dialogs on a shared frame. The frame holds an options page (group
 * check boxes, an optional extra box, the file row) and a progress page in a stacked widget, and
 * OkStep checks the input, localizes again, switches pages and starts the work. Export first saves
 * the program's stores, then owns a TEnvironmentExport whose progress and end callbacks are queued
 * back to the form until ExportDone or StopExport resets it. Import runs TEnvironmentImport inside
 * the OK click, and its cancel points pump events so Cancel or closing can set cancelCode_. After
 * an import closes with OK and settings were written, ReloadAfterSettingsImport reloads the stores
 * in a fixed order.
 */
#include "shell/EnvironmentForms.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/VarParser.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"
#include "shell/DesktopManager.h"
#include "shell/EnvironmentFiles.h"
#include "shell/NavigatorWindow.h"
#include "shell/ToolbarLayout.h"
#include "shell/UserStateContainer.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace korvane {

namespace {

constexpr const char* FileFilter = "Korvane Environment file (*.daruz)";
// Indexed by group number: the constructor gives GroupCheckBox[g] the name at index g, so the
// order must follow the groups' numbering.
const char* const CheckBoxNames[EnvironmentGroupCount] = {
    "SettingsCheckBox",   "StdIndicatorsCheckBox",  "StdTradingSystemsCheckBox",
    "IndicatorsCheckBox", "TradingSystemsCheckBox", "DesktopsCheckBox"};

// Looks the term up by id and falls back to `def` when it has no translation, then converts the
// result for Qt.
QString TermText(int id, const char* def) {
    return ToQ(TranslateById(id, def));
}

void Warn(const std::string& text) {
    ShowMessageBox(text, "Warning", TMsgDlgType::mtWarning);
}

// A save before the export that fails is logged; the export goes on with what is on disk.
void Guarded(const char* what, const std::function<void()>& save) {
    // An empty std::function, such as an unset TEnvironmentLinks member, is skipped instead of
    // being called; only std::exception is caught, so other throws still reach the caller.
    try {
        if (save)
            save();
    } catch (const std::exception& e) {
        LogFailure(what, e);
    }
}

} // namespace

// ---- the shared frame ----

TEnvironmentForm::TEnvironmentForm(QWidget* owner) : TLayoutDialog(owner) {
    // Page 0 is the options page and page 1 the progress page; BuildLayout adds them in that
    // order, and OnProgressPage and ShowOptionsPage depend on these indices.
    pages_ = new QStackedWidget;
    ItemsGroupBox = new QGroupBox;
    ItemsGroupBox->setObjectName("ItemsGroupBox");
    ItemsGroupBox->setMinimumWidth(302);
    auto* items = new QVBoxLayout(ItemsGroupBox);
    items->setSpacing(4);
    for (int g = 0; g < EnvironmentGroupCount; ++g) {
        GroupCheckBox[g] = new QCheckBox(ToQ(EnvironmentGroupInfo(g).CheckText));
        GroupCheckBox[g]->setObjectName(CheckBoxNames[g]);
        // Every group starts ticked, so SelectedGroups returns all bits until the user clears
        // some.
        GroupCheckBox[g]->setChecked(true);
        items->addWidget(GroupCheckBox[g]);
    }
    FileNameLabel = new QLabel;
    FileNameLabel->setObjectName("FileNameLabel");
    FileNameEdit = new QLineEdit;
    FileNameEdit->setObjectName("FileNameEdit");
    // Read-only, so the name can be set only through ChooseFile.
    FileNameEdit->setReadOnly(true);
    FileNameButton = new QPushButton("...");
    FileNameButton->setObjectName("FileNameButton");
    FileNameButton->setMaximumWidth(32);
    connect(FileNameButton, &QPushButton::clicked, this, [this] { ChooseFile(); });

    ProgressInfoLabel = new QLabel;
    ProgressInfoLabel->setObjectName("ProgressInfoLabel");
    DivPanel = new QLabel;
    DivPanel->setObjectName("DivPanel");
    ProgressGroupBox = new QGroupBox;
    ProgressGroupBox->setObjectName("ProgressGroupBox");
    ProgressLabel = new QLabel;
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName("ProgressBar");
    // A 0..1 range shows an empty bar; a 0..0 range would show Qt's busy indicator instead.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    auto* progress = new QVBoxLayout(ProgressGroupBox);
    progress->addWidget(ProgressLabel);
    progress->addWidget(ProgressBar);
    // Stays hidden; ShowFinished copies its text into DivPanel.
    OKLabel = new QLabel("Click OK button close window.");
    OKLabel->setObjectName("OKLabel");
    OKLabel->hide();

    OKButton = new QPushButton(ToQ(Dictionary().GetText("ButtonOk", "OK")));
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton;
    CancelButton->setObjectName("CancelButton");
}

// Each derived constructor calls this once, after it creates its extra box and before Localize;
// export passes nullptr and import its duplicates box.
void TEnvironmentForm::BuildLayout(QWidget* extraOptions) {
    auto* options = new QWidget;
    options->setObjectName("OptionsTabSheet");
    auto* column = new QVBoxLayout(options);
    column->setSpacing(4);
    column->addWidget(ItemsGroupBox);
    if (extraOptions)
        column->addWidget(extraOptions);
    column->addWidget(FileNameLabel);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileNameEdit, 1);
    fileRow->addWidget(FileNameButton);
    column->addLayout(fileRow);
    column->addStretch();

    auto* progressPage = new QWidget;
    progressPage->setObjectName("ProgressTabSheet");
    auto* progress = new QVBoxLayout(progressPage);
    progress->setSpacing(4);
    progress->addWidget(ProgressInfoLabel);
    progress->addWidget(DivPanel);
    progress->addWidget(ProgressGroupBox);
    auto* div1 = new QLabel;
    div1->setObjectName("DivPanel1");
    progress->addWidget(div1);
    progress->addWidget(OKLabel);
    progress->addStretch();

    // The options page must be added first so that it gets index 0.
    pages_->addWidget(options);
    pages_->addWidget(progressPage);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(15);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    top->addLayout(buttons);
    ShowOptionsPage();
}

// Bit g is set when box g is ticked; with boxes 0 and 2 ticked the result is 0b101 = 5.
// TEnvironmentImport::Run reads the bits back with (selection >> g) & 1.
unsigned TEnvironmentForm::SelectedGroups() const {
    unsigned selection = 0;
    for (int g = 0; g < EnvironmentGroupCount; ++g)
        if (GroupCheckBox[g]->isChecked())
            selection |= 1u << g;
    return selection;
}

std::string TEnvironmentForm::FileName() const {
    return FromQ(FileNameEdit->text());
}

bool TEnvironmentForm::OnProgressPage() const {
    return pages_->currentIndex() == 1;
}

void TEnvironmentForm::ShowOptionsPage() {
    pages_->setCurrentIndex(0);
}

// Undoes what ShowFinished and an earlier run left behind (bold text, hidden box, message in
// DivPanel, bar position), so a second run starts clean.
void TEnvironmentForm::ShowProgressPage() {
    QFont font = ProgressInfoLabel->font();
    font.setBold(false);
    ProgressInfoLabel->setFont(font);
    ProgressGroupBox->show();
    DivPanel->clear();
    ProgressBar->setValue(0);
    pages_->setCurrentIndex(1);
}

// Only OK stays enabled; because the form is still on the progress page, OkStep turns the next OK
// press into mrOk.
void TEnvironmentForm::ShowFinished(const std::string& text) {
    QFont font = ProgressInfoLabel->font();
    font.setBold(true);
    ProgressInfoLabel->setFont(font);
    ProgressInfoLabel->setText(ToQ(text));
    ProgressGroupBox->hide();
    OKButton->setEnabled(true);
    CancelButton->setEnabled(false);
    DivPanel->setText(OKLabel->text());
}

void TEnvironmentForm::LocalizeCommon(int itemsTerm, const char* itemsText, int fileTerm,
                                      const char* fileText) {
    ApplyDialogFont(this);
    ItemsGroupBox->setTitle(TermText(itemsTerm, itemsText));
    for (int g = 0; g < EnvironmentGroupCount; ++g)
        GroupCheckBox[g]->setText(
            TermText(EnvironmentGroupInfo(g).CheckTerm, EnvironmentGroupInfo(g).CheckText));
    FileNameLabel->setText(TermText(fileTerm, fileText));
    OKLabel->setText(TermText(40314, "Click OK button close window."));
    CancelButton->setText(ToQ(Dictionary().GetText("ButtonCancel", "Cancel")));
}

bool TEnvironmentForm::CheckGroups(int term, const char* text) {
    if (SelectedGroups() != 0)
        return true;
    Warn(TranslateById(term, text));
    // The focus goes to the first box, whichever group the user meant.
    GroupCheckBox[0]->setFocus();
    return false;
}

void TEnvironmentForm::OkStep(int groupsTerm, const char* groupsText, const std::function<bool()>& fileReady,
                              const std::function<void()>& localize, const std::function<void()>& start) {
    if (OnProgressPage()) {
        SetModalResult(mrOk);
        return;
    }
    // Short-circuits: fileReady is not asked, so no second warning appears, when no group is
    // ticked.
    if (!CheckGroups(groupsTerm, groupsText) || !fileReady())
        return;
    localize();
    ShowProgressPage();
    OKButton->setEnabled(false);
    CancelButton->setEnabled(true);
    // Called last, after the buttons are set. For import it runs the whole import synchronously,
    // so OkStep returns only when the import has ended.
    start();
}

void TEnvironmentForm::ChooseFile() {
    QFileDialog dialog(this, TermText(40312, "Choose Korvane environment file"));
    dialog.setNameFilter(FileFilter);
    dialog.setDefaultSuffix("daruz");
    // The mode follows the form's dynamic type: export picks a file to write, import an existing
    // file to read.
    dialog.setAcceptMode(qobject_cast<TExportEnvirForm*>(this) ? QFileDialog::AcceptSave
                                                               : QFileDialog::AcceptOpen);
    dialog.setFileMode(qobject_cast<TExportEnvirForm*>(this) ? QFileDialog::AnyFile
                                                             : QFileDialog::ExistingFile);
    // A cancelled dialog leaves the current name unchanged.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        FileNameEdit->setText(dialog.selectedFiles().first());
}

// ---- export ----

TExportEnvirForm::TExportEnvirForm(const TEnvironmentLinks& links, QWidget* owner)
    : TEnvironmentForm(owner), links_(links) {
    setObjectName("TExportEnvirForm");
    // No extra box for export; the column holds only the items box and the file row.
    BuildLayout(nullptr);
    connect(OKButton, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });
    Localize();
}

TExportEnvirForm::~TExportEnvirForm() {
    // The reset happens before the members and the base widgets are destroyed, so the worker is
    // joined while the widgets its queued callbacks touch still exist.
    export_.reset(); // stops and waits for the worker
}

void TExportEnvirForm::Execute(const TEnvironmentLinks& links, QWidget* owner) {
    // The form lives on the stack and is destroyed when ShowModal returns, which runs the
    // destructor's join.
    TExportEnvirForm form(links, owner);
    form.ShowModal();
}

void TExportEnvirForm::Localize() {
    setWindowTitle(TermText(1351, "Export Environment"));
    LocalizeCommon(40313, "Select items to export", 40306, "Export to file:");
    ProgressGroupBox->setTitle(TermText(40315, "Progress"));
    ProgressInfoLabel->setText(TermText(40316, "Export is in progress. Pelase wait."));
    ProgressLabel->setText(TermText(40317, "Preparing for export..."));
}

void TExportEnvirForm::OkClicked() {
    // Export needs only a name; the file may not exist yet, unlike for import.
    const auto fileReady = [this] {
        if (!FileName().empty())
            return true;
        Warn(TranslateById(40311, "Please select Korvane environment file."));
        FileNameEdit->setFocus();
        return false;
    };
    OkStep(
        40310, "Please select items to export.", fileReady, [this] { Localize(); },
        [this] { StartExport(); });
}

void TExportEnvirForm::StartExport() {
    // What is on disk is made current first.
    Guarded("Saving the toolbar layouts before an export", [] { GetToolbarLayoutManager().SaveToFile(); });
    Guarded("Saving the tray menu before an export", links_.SaveTrayItems);
    Guarded("Saving the options before an export", [] {
        if (TProgramOptions* options = ProgramOptions())
            options->SaveToFile(ProgramFolder() + LanguageDataDir() + "properies.xml");
    });
    Guarded("Saving the user state before an export", [] { UserStateContainer().Save(); });
    Guarded("Saving the desktop before an export", [] {
        if (TDesktopManager* desktops = DesktopManagerOrNull())
            desktops->SaveCurrent();
    });
    // The worker calls both callbacks on its own thread; queuing them onto `this` makes
    // ShowProgress and ExportDone run on the form's thread.
    export_ = std::make_unique<TEnvironmentExport>(
        FileName(), SelectedGroups(),
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { ShowProgress(); }, Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { ExportDone(); }, Qt::QueuedConnection);
        });
    export_->Start();
}

void TExportEnvirForm::ShowProgress() {
    // A queued progress call can arrive after StopExport or ExportDone has already reset export_.
    if (!export_)
        return;
    const TProgressRec progress = export_->Progress();
    // The maximum is kept at least 1; a Maximum of 0 gives a 0..1 range instead of the busy
    // indicator.
    ProgressBar->setMaximum(std::max(progress.Maximum, 1));
    ProgressBar->setValue(progress.Position);
    if (!progress.Text.empty())
        ProgressLabel->setText(ToQ(progress.Text));
}

void TExportEnvirForm::ExportDone() {
    if (!export_)
        return;
    // Shows the final position before the object goes away.
    ShowProgress();
    export_->Stop(); // ended already: this only joins
    // The error is copied because the reset on the next line destroys the object that holds it.
    const std::string error = export_->Error();
    export_.reset();
    if (error.empty()) {
        ShowFinished(TranslateById(40308, "Environment export successfully complete."));
        return;
    }
    const std::string failed = TranslateById(40309, "Environment export failed.");
    ShowFinished(failed);
    // A failure is shown both on the finished page and in a message box.
    ShowMessageBox(failed, "Error", TMsgDlgType::mtError);
}

// Shared by Cancel and by closing the window; it does nothing when no export is running.
void TExportEnvirForm::StopExport() {
    if (!export_)
        return;
    export_->Stop();
    if (!export_->Error().empty())
        ShowMessageBox("Environment export failed.", "Error", TMsgDlgType::mtError);
    export_.reset();
}

void TExportEnvirForm::CancelClicked() {
    // On the options page Cancel closes the dialog. On the progress page it stops the export and
    // returns to the options with OK enabled for another try.
    if (!OnProgressPage()) {
        SetModalResult(mrCancel);
        return;
    }
    StopExport();
    OKButton->setEnabled(true);
    ShowOptionsPage();
}

void TExportEnvirForm::reject() {
    // Closing the window (Esc or the close box) stops a running export before the dialog closes.
    StopExport();
    TEnvironmentForm::reject();
}

// ---- import ----

TImportEnvirForm::TImportEnvirForm(QWidget* owner) : TEnvironmentForm(owner) {
    setObjectName("TImportEnvirForm");
    DuplicatesGroupBox = new QGroupBox;
    DuplicatesGroupBox->setObjectName("DuplicatesGroupBox");
    auto* radios = new QVBoxLayout(DuplicatesGroupBox);
    radios->setSpacing(4);
    DupSkipRadio = new QRadioButton;
    DupSkipRadio->setObjectName("DupSkipRadio");
    DupRenameRadio = new QRadioButton;
    DupRenameRadio->setObjectName("DupRenameRadio");
    DupReplaceRadio = new QRadioButton;
    DupReplaceRadio->setObjectName("DupReplaceRadio");
    for (QRadioButton* radio : {DupSkipRadio, DupRenameRadio, DupReplaceRadio})
        radios->addWidget(radio);
    // Skip is the default duplicate mode.
    DupSkipRadio->setChecked(true);
    BuildLayout(DuplicatesGroupBox);
    connect(OKButton, &QPushButton::clicked, this, [this] { OkClicked(); });
    // During an import, Cancel only sets cancelCode_ = 1, which the next cancel point turns into
    // EImportCanceled. On the progress page with no import running, the button is disabled anyway.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        if (!OnProgressPage())
            SetModalResult(mrCancel);
        else if (importing_)
            cancelCode_ = 1;
    });
    Localize();
}

void TImportEnvirForm::Localize() {
    setWindowTitle(TermText(1352, "Import Environment"));
    LocalizeCommon(40349, "Select items to import", 40334, "Import from file:");
    DuplicatesGroupBox->setTitle(TermText(40330, "Duplicates"));
    DupSkipRadio->setText(TermText(40331, "Skip duplicated items"));
    DupRenameRadio->setText(TermText(40332, "Rename duplicated items"));
    DupReplaceRadio->setText(TermText(40333, "Replace duplicated items"));
    ProgressGroupBox->setTitle(TermText(40338, "Progress"));
    ProgressInfoLabel->setText(TermText(40337, "Import is in progress. Pelase wait."));
    ProgressLabel->setText(TermText(40339, "Preparing for import..."));
}

// Replace is returned whenever neither Skip nor Rename is checked.
TDuplicateMode TImportEnvirForm::DuplicateMode() const {
    if (DupSkipRadio->isChecked())
        return TDuplicateMode::Skip;
    if (DupRenameRadio->isChecked())
        return TDuplicateMode::Rename;
    return TDuplicateMode::Replace;
}

bool TImportEnvirForm::Execute(const TEnvironmentLinks& links, QWidget* owner) {
    // The dialog is refused before it opens while any trading system runs.
    if (WindowManager().AnyTradingSystemRunning()) {
        Warn("Please stop all running trading systems.");
        return false;
    }
    bool ok = false;
    bool settings = false;
    {
        // The block scope destroys the form before the reload, so no environment dialog is open
        // while the stores reload.
        TImportEnvirForm form(owner);
        ok = form.ShowModal() == mrOk;
        settings = form.SettingsImported();
    }
    if (ok && settings)
        ReloadAfterSettingsImport(links);
    return ok;
}

void TImportEnvirForm::OkClicked() {
    const auto fileReady = [this] {
        std::error_code ec;
        // The error_code overload turns a failed check into false and the warning, not an
        // exception.
        if (!FileName().empty() && std::filesystem::is_regular_file(FileName(), ec))
            return true;
        TVarParser vars;
        // The chosen name replaces %FileName% in the translated text.
        vars.AddVar("FileName", FileName());
        Warn(vars.Substitute(TranslateById(40335, "File %FileName% not found.")));
        FileNameEdit->setFocus();
        return false;
    };
    OkStep(
        40336, "Please select items to import.", fileReady, [this] { Localize(); }, [this] { RunImport(); });
}

void TImportEnvirForm::CheckCancel() {
    // The import runs inside the OK click on the main thread, so this is where button clicks and
    // close events get delivered. Cancel or reject set cancelCode_ here, and the throw unwinds
    // TEnvironmentImport::Run, which records it as its error.
    QApplication::processEvents();
    if (cancelCode_ != 0)
        throw EImportCanceled();
}

void TImportEnvirForm::RunImport() {
    // While this is set, Cancel and reject record a request instead of closing the form in the
    // middle of the import.
    importing_ = true;
    TEnvironmentImport::View view;
    // Zero is lifted to 1 so the bar never shows the busy indicator.
    view.Start = [this](int maximum) { ProgressBar->setRange(0, std::max(maximum, 1)); };
    view.Step = [this](const std::string& text) { ProgressLabel->setText(ToQ(text)); };
    view.Position = [this](int position) { ProgressBar->setValue(position); };
    view.CancelPoint = [this] { CheckCancel(); };
    TEnvironmentImport import(view);
    const bool ok = import.Run(FileName(), SelectedGroups(), DuplicateMode());
    // ORed across runs: settings written by an earlier run, even a cancelled one, still trigger
    // the reload when the dialog closes with OK.
    settingsImported_ = settingsImported_ || import.SettingsImported();
    importing_ = false;
    // The request is read and cleared so the next run starts without it.
    const int code = cancelCode_;
    cancelCode_ = 0;
    // 1 (Cancel) returns to the options, 2 (closing) ends the dialog with mrCancel, 0 shows
    // success or failure. A cancel shows no failure even though Run returned false.
    if (code == 1) {
        OKButton->setEnabled(true);
        ShowOptionsPage();
    } else if (code == 2) {
        SetModalResult(mrCancel);
    } else {
        // Term 40348 is looked up with the label's current text as its fallback.
        OKLabel->setText(TermText(40348, FromQ(OKLabel->text()).c_str()));
        ShowFinished(ok ? TranslateById(40346, "Environment import successfully complete.")
                        : TranslateById(40347, "Environment import failed."));
    }
}

void TImportEnvirForm::reject() {
    // The close waits for the cancel point; the base reject is not called here.
    if (importing_) {
        cancelCode_ = 2; // closes once the current group is done
        return;
    }
    TEnvironmentForm::reject();
}

// ---- reload ----

void ReloadAfterSettingsImport(const TEnvironmentLinks& links) {
    // Options are reloaded only after all windows are closed. CloseAll and the user-state load are
    // not guarded, so their exceptions reach the caller.
    Guarded("Reloading the toolbar layouts", [] { GetToolbarLayoutManager().LoadFromFile(); });
    Guarded("Reloading the tray menu", links.ReloadTrayMenu);
    WindowManager().CloseAll();
    Guarded("Reloading the options", [] {
        if (TProgramOptions* options = ProgramOptions()) {
            // The default file is loaded first and the language folder's file after it, the same
            // path StartExport saves to.
            options->LoadFromFile(ProgramFolder() + "defaultProperties.xml", false,
                                  TOptionsFileOwner::Program);
            options->LoadFromFile(ProgramFolder() + LanguageDataDir() + "properies.xml", false,
                                  TOptionsFileOwner::Program);
        }
    });
    UserStateContainer().Load();
    Guarded("Reloading the desktop", [] {
        if (TDesktopManager* desktops = DesktopManagerOrNull())
            desktops->LoadCurrentOrDefault();
    });
    // The navigator steps run only when a navigator was linked.
    if (TLeftToolWindow* navigator = links.Navigator) {
        navigator->RestoreAfterEnvironmentImport();
        navigator->BuildNavigatorTree();
        navigator->RegisterDefaultToolbarLayouts();
    }
}

} // namespace korvane

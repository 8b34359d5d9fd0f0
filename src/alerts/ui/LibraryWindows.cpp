/*
 * Implements the two modeless library windows and the object that owns them. The shared base
 * builds a tree of icon and name rows, with each definition's ID stored on its row, and a column
 * of buttons. It refills that list from its TSignalList and handles New, Edit, Clone, Export and
 * Import itself; each subclass supplies its texts, how its window is notified and its own Delete
 * rules. A change made elsewhere reaches a window through NotifyTradingSystemListWindow or
 * NotifyIndicatorListWindow, which queue WMListChanged so that the list is refilled and the
 * listeners are told later on the event loop. TLibraryWindows creates each window on first show
 * and owns it; the file-level pointers only observe the windows.
 */
#include "alerts/ui/LibraryWindows.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/IndicatorPasswdDialog.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/ScriptEditorWindow.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "core/ui/QuestionDialogs.h"
#include "script/SignalList.h"
#include "shell/WindowManager.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// Guarded observers set by the window constructors. They turn null when the window is destroyed,
// so the getters and the notify functions below then return null or post nothing. TLibraryWindows
// owns the windows.
QPointer<TModelessTradingSystemsList> g_tradingSystemsList;
QPointer<TModelessExpertListWindows> g_expertList;

// Column 0 holds only the icon. Column 1 holds the name as text and the definition ID under
// Qt::UserRole, which Selected, SelectById and RemoveSelected read back.
constexpr int NameColumn = 1;

std::string TermText(int id, const char* def) {
    return Dictionary().TextById(id, def);
}

// The call is queued, so WMListChanged runs from the event loop and not inside the caller. The
// lambda checks the pointer again because the window may be destroyed before delivery. A null
// window posts nothing.
void PostListChanged(QPointer<TDefinitionLibraryWindow> window) {
    if (window)
        QMetaObject::invokeMethod(
            window.data(),
            [window] {
                if (window)
                    window->WMListChanged();
            },
            Qt::QueuedConnection);
}

} // namespace

TDefinitionLibraryWindow::TDefinitionLibraryWindow(const char* className, TSignalList& library,
                                                   TLibraryWindows& links)
    : TBase_Window(className), links_(links), library_(library),
      documents_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {
    auto* body = new QWidget(this);
    ExpertsListBox = new QTreeWidget(body);
    ExpertsListBox->setObjectName(QStringLiteral("ExpertsListBox"));
    ExpertsListBox->setColumnCount(2);
    ExpertsListBox->setHeaderHidden(true);
    ExpertsListBox->setRootIsDecorated(false);
    ExpertsListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExpertsListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ExpertsListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExpertsListBox->header()->setStretchLastSection(false);
    // A fixed 20 px icon column. With stretching off, FillList alone decides the width of the name
    // column.
    ExpertsListBox->setColumnWidth(0, 20);
    NewButton = NamedButton(body, "NewButton", {});
    EditButton = NamedButton(body, "EditButton", {});
    CloneButton = NamedButton(body, "CloneButton", {});
    DeleteButton = NamedButton(body, "DeleteButton", {});
    ExportBitBtn = NamedButton(body, "ExportBitBtn", {});
    ImportBitBtn = NamedButton(body, "ImportBitBtn", {});
    CloseButton = NamedButton(body, "CloseButton", {});
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    buttons->setContentsMargins(5, 5, 5, 5);
    for (QPushButton* b : {NewButton, EditButton, CloneButton, DeleteButton, ExportBitBtn, ImportBitBtn, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* root = new QHBoxLayout(body);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(ExpertsListBox, 1);
    root->addLayout(buttons);
    setCentralWidget(body);
    resize(460, 340);

    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(CloneButton, &QPushButton::clicked, this, [this] { CloneButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(ExportBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(); });
    connect(ImportBitBtn, &QPushButton::clicked, this, [this] { ImportBitBtnClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
    // The Delete button follows the selection.
    connect(ExpertsListBox, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDeleteButton(); });
    connect(ExpertsListBox, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
}

TDefinitionLibraryWindow::~TDefinitionLibraryWindow() {
    // Iterates a copy, so a listener that removes itself from ListWindowClosed does not break the
    // loop.
    for (IListWindowListener* listener : std::vector<IListWindowListener*>(listeners_))
        listener->ListWindowClosed();
}

int TDefinitionLibraryWindow::Mode() const {
    return library_.Kind() == TSignalLibraryKind::TradingSystems ? 1 : 0;
}

void TDefinitionLibraryWindow::Localize() {
    TBase_Window::Localize();
    const TLibraryWindowTexts texts = Texts();
    setWindowTitle(texts.Caption);
    NewButton->setText(texts.New);
    EditButton->setText(texts.Edit);
    DeleteButton->setText(texts.Delete);
    CloseButton->setText(texts.Close);
    CloneButton->setText(texts.Clone);
    ExportBitBtn->setText(texts.Export);
    ImportBitBtn->setText(texts.Import);
    SetWindowCaption(texts.Caption.toStdString());
}

bool TDefinitionLibraryWindow::AddListener(IListWindowListener* listener) {
    // Null and duplicate listeners are refused, so each registered listener hears each
    // notification once.
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return false;
    listeners_.push_back(listener);
    return true;
}

bool TDefinitionLibraryWindow::RemoveListener(IListWindowListener* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

void TDefinitionLibraryWindow::ListChangedToListeners() {
    // A copy for the same reason as in the destructor: a listener may register or remove listeners
    // while it is notified.
    for (IListWindowListener* listener : std::vector<IListWindowListener*>(listeners_))
        listener->ListChanged();
}

TSignal* TDefinitionLibraryWindow::Selected() const {
    const QTreeWidgetItem* item = ExpertsListBox->currentItem();
    // A current item that is not selected counts as no selection; the lookup then goes by the ID
    // stored on the row, not by its position.
    if (!item || !item->isSelected())
        return nullptr;
    return library_.FindByID(item->data(NameColumn, Qt::UserRole).toString().toStdString());
}

void TDefinitionLibraryWindow::SelectById(const std::string& id) {
    // A linear scan over the rows by stored ID. The first match becomes current and is scrolled
    // into view; with no match the selection stays as it was.
    for (int i = 0; i < ExpertsListBox->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = ExpertsListBox->topLevelItem(i);
            item->data(NameColumn, Qt::UserRole).toString().toStdString() == id) {
            ExpertsListBox->setCurrentItem(item);
            ExpertsListBox->scrollToItem(item);
            return;
        }
}

void TDefinitionLibraryWindow::FillList() {
    library_.SortByName();
    // The row to keep is chosen in this order: a pending selectAfterFill_ (set by Clone, Import or
    // a removal), then the current selection, then the first row. The pending ID is cleared before
    // use, so it takes effect for one fill only.
    std::string keep = selectAfterFill_;
    selectAfterFill_.clear();
    if (keep.empty())
        if (const TSignal* selected = Selected())
            keep = selected->ID;
    const TImageList* images = ImageListContainer().List(QStringLiteral("ISImageList"));
    const QFontMetrics metrics(ExpertsListBox->font());
    // The name column is at least 300 px wide, or the widest name plus 20 px. For names measuring
    // 250 and 340 px the width becomes 360.
    int widest = 300;
    // Painting is off while the rows are rebuilt and turned back on before the selection is
    // restored.
    ExpertsListBox->setUpdatesEnabled(false);
    ExpertsListBox->clear();
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < library_.Count(); ++i) {
        const TSignal& definition = library_.GetItem(i);
        auto* item = new QTreeWidgetItem(ExpertsListBox);
        // FolderKind 1 takes image 1 and every other kind takes image 0. No icon is set when the
        // image list is missing or shorter than that index.
        const int image = definition.FolderKind == 1 ? 1 : 0;
        if (images && image < images->Count())
            item->setIcon(0, QIcon(images->Images[image]));
        item->setText(NameColumn, ToQ(definition.SigName));
        item->setData(NameColumn, Qt::UserRole, ToQ(definition.ID));
        widest = std::max(widest, metrics.horizontalAdvance(item->text(NameColumn)) + 20);
        if (definition.ID == keep)
            chosen = item;
    }
    ExpertsListBox->setColumnWidth(NameColumn, widest);
    ExpertsListBox->setUpdatesEnabled(true);
    // With an empty library nothing is chosen, and UpdateDeleteButton then disables Delete.
    if (!chosen && ExpertsListBox->topLevelItemCount() > 0)
        chosen = ExpertsListBox->topLevelItem(0);
    if (chosen) {
        ExpertsListBox->setCurrentItem(chosen);
        ExpertsListBox->scrollToItem(chosen);
    }
    UpdateDeleteButton();
}

void TDefinitionLibraryWindow::RefreshList() {
    FillList();
    // The chart notifier may be absent; the menus are then left as they are.
    if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
        charts->RebuildStudyMenus();
}

void TDefinitionLibraryWindow::UpdateDeleteButton() {
    const TSignal* selected = Selected();
    DeleteButton->setEnabled(selected && !selected->Locked);
}

void TDefinitionLibraryWindow::WMListChanged() {
    RefreshList();
    ListChangedToListeners();
}

bool TDefinitionLibraryWindow::BeingEdited(const TSignal& definition) const {
    const auto& ids = library_.EditedIDs;
    return std::find(ids.begin(), ids.end(), definition.ID) != ids.end();
}

bool TDefinitionLibraryWindow::CheckPassword(const TSignal& definition) {
    // A definition without an edit password passes without a dialog; otherwise the result of the
    // password dialog decides.
    return !definition.HasEditPassword() || ShowIndicatorPasswordDialog(definition, Mode(), this);
}

void TDefinitionLibraryWindow::NewButtonClick() {
    // An empty ID asks the editor for a new definition of this window's mode.
    OpenScriptEditor(Mode(), "");
}

void TDefinitionLibraryWindow::EditButtonClick() {
    if (const TSignal* selected = Selected(); selected && CheckPassword(*selected))
        OpenScriptEditor(Mode(), selected->ID);
}

void TDefinitionLibraryWindow::CloneButtonClick() {
    const TSignal* selected = Selected();
    if (!selected || !CheckPassword(*selected))
        return;
    // The clone copies the selected definition and gets a unique name before it is added, so the
    // library never holds two definitions with the same name.
    std::unique_ptr<TSignal> clone = library_.CreateItem();
    clone->AssignFrom(*selected);
    library_.MakeNameUnique(*clone);
    // A clone is the user's own, a standard one's too: it opens with its script unlocked.
    clone->Standard = false;
    clone->SignalValueType = 254;
    TSignal& added = library_.Add(std::move(clone));
    // Saved before the refill, then made the pending selection so that the list lands on the
    // clone. The editor opens on its new ID.
    library_.SaveSignal(added);
    selectAfterFill_ = added.ID;
    RefreshList();
    OpenScriptEditor(Mode(), added.ID);
    // NotifyWindow queues WMListChanged for this kind's window, which refills once more and tells
    // the listeners.
    NotifyWindow();
}

std::unique_ptr<TSignal> TDefinitionLibraryWindow::RemoveSelected(TSignal& definition) {
    // The row is taken before the removal. Removing row 3 selects what was row 2; removing row 0
    // selects the former row 1, which is then at the top. When no row is left, nothing is pending
    // and FillList falls back to its usual order.
    const int row = ExpertsListBox->indexOfTopLevelItem(ExpertsListBox->currentItem());
    std::unique_ptr<TSignal> removed = library_.Remove(definition);
    // The tree item is deleted here, before the refill. The definition itself goes back to the
    // caller, who still needs it for the file and the charts.
    delete ExpertsListBox->takeTopLevelItem(row);
    // The row above, or the new top row when the first one went.
    if (QTreeWidgetItem* next = ExpertsListBox->topLevelItem(std::max(0, row - 1)))
        selectAfterFill_ = next->data(NameColumn, Qt::UserRole).toString().toStdString();
    RefreshList();
    return removed;
}

void TDefinitionLibraryWindow::DeletionDone() {
    UpdateDeleteButton();
    ListChangedToListeners();
    // Result becomes 1 after a deletion; showEvent sets it to 2 on each show.
    result_ = 1;
}

void TDefinitionLibraryWindow::ExportBitBtnClick() {
    TSignal* selected = Selected();
    if (!selected)
        return;
    const TLibraryWindowTexts texts = Texts();
    try {
        QString chosen;
        // The dialog opens again each time the user declines to overwrite an existing file.
        // Cancelling returns without exporting anything.
        for (;;) {
            QFileDialog dialog(this, texts.ExportTitle, documents_);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, in the program's words
            dialog.setDefaultSuffix(QLatin1String(texts.Extension));
            dialog.setNameFilter(texts.Filter);
            dialog.selectFile(ToQ(selected->ShortName));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            chosen = dialog.selectedFiles().front();
            // A name that does not exist yet goes straight to export.
            if (!QFileInfo::exists(chosen))
                break;
            const std::string question =
                FillTemplate(texts.OverwriteQuestion, {"filename"}, {chosen.toStdString()});
            // Only Yes removes the existing file and ends the loop; any other answer shows the
            // dialog again.
            if (TAlertDialogYesNo::Execute(question) == mrYes) {
                QFile::remove(chosen);
                break;
            }
        }
        // A failure is logged through LogFailure, not shown to the user.
        library_.ExportSignal(*selected, chosen.toStdString());
    } catch (const std::exception& e) {
        LogFailure("Exporting a definition", e); // the library wrote nothing whole
    }
}

void TDefinitionLibraryWindow::ImportBitBtnClick() {
    const TLibraryWindowTexts texts = Texts();
    try {
        QFileDialog dialog(this, texts.ImportTitle, documents_);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(texts.Filter);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        TSignal* imported = library_.ImportFromFile(dialog.selectedFiles().front().toStdString());
        if (!imported)
            return; // the library said why
        // The imported definition gets a unique name, is saved and becomes the pending selection
        // before the refill, the same way a clone is handled.
        library_.MakeNameUnique(*imported);
        library_.SaveSignal(*imported);
        selectAfterFill_ = imported->ID;
        RefreshList();
        NotifyWindow();
    } catch (const std::exception& e) {
        LogFailure("Importing a definition", e);
    }
}

void TDefinitionLibraryWindow::showEvent(QShowEvent* event) {
    TBase_Window::showEvent(event);
    // Set on every show, and the window is registered with the window manager each time.
    result_ = 2;
    ExpertsListBox->setFocus();
    WindowManager().RegisterWindow(this);
}

void TDefinitionLibraryWindow::wheelEvent(QWheelEvent* event) {
    // A wheel turn first moves focus to the list, then the base window handles the event.
    ExpertsListBox->setFocus();
    TBase_Window::wheelEvent(event);
}

// Trading systems.

TModelessTradingSystemsList::TModelessTradingSystemsList(TSignalList& library, TLibraryWindows& links)
    : TDefinitionLibraryWindow("TModelessTradingSystemsList", library, links) {
    setObjectName(QStringLiteral("ModelessTradingSystemsList"));
    // Records itself as the window that GetModelessTradingSystemsList and
    // NotifyTradingSystemListWindow reach.
    g_tradingSystemsList = this;
}

TLibraryWindowTexts TModelessTradingSystemsList::Texts() const {
    return {Term(1305, "Trading Systems"),
            Term(85029, "New"),
            Term(85030, "Edit"),
            Term(85031, "Delete"),
            Term(85032, "Close"),
            Term(85033, "Clone"),
            Term(85059, "Export"),
            Term(85058, "Import"),
            Term(90328, "Export trading system"),
            Term(90330, "Import trading system"),
            Term(90329, "Korvane trading system (*.radid)") + QStringLiteral("|*.radid"),
            TermText(85035, "Export trading system to file. %filename% is already exist. Do you want to "
                            "replace them?"),
            "radid"};
}

void TModelessTradingSystemsList::NotifyWindow() const {
    NotifyTradingSystemListWindow();
}

void TModelessTradingSystemsList::EditButtonClick() {
    const TSignal* selected = Selected();
    if (!selected || !CheckPassword(*selected))
        return;
    // Without a running set the editor opens directly.
    if (TTradingSystemsSet* set = links_.TradingSystems()) {
        const std::vector<TtradingSystemHolder*> instances = set->ListByDefinitionId(selected->ID);
        // A trading instance keeps its definition: the running list opens on its market instead.
        if (!instances.empty() && instances.front()->IsTrading()) {
            const TtradingSystemHolder& first = *instances.front();
            // The editor is opened on the first instance's instrument, side and interval code.
            ShowTradingSystemsListEditor(*set, {.InstrumentId = first.InstrumentId(),
                                                .Side = first.Side(),
                                                .Interval = first.IntervalCode()});
            return;
        }
    }
    OpenScriptEditor(Mode(), selected->ID);
}

void TModelessTradingSystemsList::DeleteButtonClick() {
    TSignal* selected = Selected();
    // A locked definition is ignored without a message; UpdateDeleteButton already keeps the
    // button disabled for it.
    if (!selected || selected->Locked)
        return;
    if (BeingEdited(*selected)) {
        TMessageDialog::Execute(0, "Warning", this, 0, {"OK"},
                                TermText(85089, "Trade system is being currently editing. Close edit window "
                                                "before delete trade system."));
        return;
    }
    const std::string question =
        FillTemplate(TermText(85034, "Are you sure you want to delete the \"%trading system%\" trading system?"),
                     {"trading system"}, {selected->SigName});
    if (TConfirmWindow::Execute(question, this) != mrOk)
        return;
    // The ID is copied first, so the chart notice and the instance lookup do not depend on the
    // removed definition. The order is: list and library, then the file, then the charts, then the
    // running instances, and the definition is freed last.
    const std::string id = selected->ID;
    std::unique_ptr<TSignal> removed = RemoveSelected(*selected);
    Library().DeleteSignalFile(*removed);
    if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
        charts->NotifyTradingSystemOnCharts(true, {id}, TTradingSystemChange::Remove, "");
    if (TTradingSystemsSet* set = links_.TradingSystems())
        for (TtradingSystemHolder* instance : set->ListByDefinitionId(id))
            set->RemoveHolder(*instance);
    // Freed only after the file, the charts and the instances have been dealt with.
    removed.reset();
    DeletionDone();
}

// Indicators.

TModelessExpertListWindows::TModelessExpertListWindows(TSignalList& library, TLibraryWindows& links)
    : TDefinitionLibraryWindow("TModelessExpertListWindows", library, links) {
    setObjectName(QStringLiteral("ModelessExpertListWindows"));
    // Records itself as the window that GetModelessExpertList and NotifyIndicatorListWindow reach.
    g_expertList = this;
}

TLibraryWindowTexts TModelessExpertListWindows::Texts() const {
    return {Term(90000, "Edit Studies"),
            Term(90001, "New"),
            Term(90002, "Edit"),
            Term(90003, "Delete"),
            Term(90004, "Close"),
            Term(90048, "Clone"),
            QStringLiteral("Export"),
            QStringLiteral("Import"),
            Term(90325, "Export indicator"),
            Term(90327, "Import indicator"),
            Term(90326, "Korvane indicator (*.zeded)") + QStringLiteral("|*.zeded"),
            Dictionary().GetText("TExpertListWindows.FileAlreadyExistMsg",
                                 "Export studies to file. %filename% is already exist. Do you want to "
                                 "replace them?"),
            "zeded"};
}

void TModelessExpertListWindows::NotifyWindow() const {
    NotifyIndicatorListWindow();
}

void TModelessExpertListWindows::DeleteButtonClick() {
    TSignal* selected = Selected();
    if (!selected)
        return;
    // Standard indicators are refused with a message before any other check.
    if (selected->Standard) {
        InformationWindow().ShowModalText(TermText(90050, "You can't delete standard studies !"));
        return;
    }
    if (BeingEdited(*selected)) {
        TQyeryWindow::Execute("Warning",
                              TermText(90324, "Indicator is being currently editing. Close edit window before "
                                              "delete indicator."),
                              this, 0, {"OK"});
        return;
    }
    // Locked indicators are ignored without a message, after the standard and edited checks.
    if (selected->Locked)
        return;
    const std::string question = FillTemplate(
        TermText(90032, "Are you sure you want to delete the \"%indicator%\" indicator?"), {"indicator"},
        {selected->SigName});
    if (TConfirmWindow::Execute(question, this) != mrOk)
        return;
    // The notifier is fetched once and used both for the chart check and for removing the
    // indicator from the charts.
    ISignalChartNotifier* charts = Seam<ISignalChartNotifier>();
    if (charts && charts->IsSignalOnCharts(*selected)) {
        const std::string linked =
            FillTemplate(TermText(90160, "This indicator (%iLabel%) has linked orders ! Do you really want to "
                                         "delete it ?"),
                         {"iLabel"}, {selected->SigName});
        // The dialog returns the index of the pressed button: 0 is OK, and any other result,
        // Cancel included, keeps the indicator.
        if (TQyeryWindow::Execute(TermText(90159, "Attention"), linked, this, 0,
                                  {Dictionary().GetText("ButtonOK", "OK"),
                                   Dictionary().GetText("ButtonCancel", "Cancel")}) != 0)
            return;
    }
    std::unique_ptr<TSignal> removed = RemoveSelected(*selected);
    // The definition is removed from the charts while it is still alive, then its file is deleted
    // and it is freed.
    if (charts)
        charts->RemoveSignalFromCharts(*removed);
    Library().DeleteSignalFile(*removed);
    removed.reset();
    DeletionDone();
}

// The windows.

TModelessTradingSystemsList* GetModelessTradingSystemsList() {
    // Null when no trading-systems window exists.
    return g_tradingSystemsList.data();
}

TModelessExpertListWindows* GetModelessExpertList() {
    return g_expertList.data();
}

void NotifyTradingSystemListWindow() {
    PostListChanged(g_tradingSystemsList.data());
}

void NotifyIndicatorListWindow() {
    PostListChanged(g_expertList.data());
}

namespace {

// The list is filled, localised and centred only when the window is created. Every call, the first
// included, restores a minimised window and brings it to the front. The reference stays valid
// while the unique_ptr holds the window.
template <class Window> Window& ShowLibraryWindowOnce(std::unique_ptr<Window>& window, TSignalList& library, TLibraryWindows& links) {
    if (!window) {
        window = std::make_unique<Window>(library, links);
        window->FillList();
        window->Localize();
        window->CenterOnMonitor();
    }
    if (window->isMinimized())
        window->showNormal();
    window->ShowAndBringToFront();
    return *window;
}

} // namespace

TLibraryWindows::~TLibraryWindows() {
    // The script editors are closed before the two windows are destroyed, trading systems first.
    CloseScriptEditors();
    tradingSystems_.reset();
    indicators_.reset();
}

TModelessTradingSystemsList& TLibraryWindows::ShowTradingSystemsList() {
    return ShowLibraryWindowOnce(tradingSystems_, *TradingSystemLibrary(), *this);
}

TModelessExpertListWindows& TLibraryWindows::ShowExpertList() {
    return ShowLibraryWindowOnce(indicators_, *IndicatorLibrary(), *this);
}

void TLibraryWindows::ShowLibraryWindow(TSignalLibraryKind kind, IListWindowListener* listener) {
    // Without the library of that kind nothing is shown and the listener is not added.
    if (!(kind == TSignalLibraryKind::Indicators ? IndicatorLibrary() : TradingSystemLibrary()))
        return;
    TDefinitionLibraryWindow& window = kind == TSignalLibraryKind::Indicators
                                           ? static_cast<TDefinitionLibraryWindow&>(ShowExpertList())
                                           : ShowTradingSystemsList();
    // AddListener ignores duplicates, so showing the window again with the same listener registers
    // it only once.
    if (listener)
        window.AddListener(listener);
}

void TLibraryWindows::OpenScriptEditor(TSignal& definition) {
    // Always mode 0, the indicator mode of the editor.
    korvane::OpenScriptEditor(0, definition.ID);
}

void TLibraryWindows::RemoveLibraryListener(IListWindowListener* listener) {
    // Each window that exists is asked to remove the listener; a listener that was never
    // registered there is simply not found.
    if (tradingSystems_)
        tradingSystems_->RemoveListener(listener);
    if (indicators_)
        indicators_->RemoveListener(listener);
}

} // namespace korvane

#include "shell/IconMenuCustomizeForm.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "shell/TrayItemList.h"
#include "shell/TrayMenu.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace korvane {

namespace {

// Not a dictionary term: entries are told apart as separators by this text.
const QString SeparatorText = QStringLiteral("Separator");

} // namespace

const std::vector<std::string>& TrayMenuAvailableItems() {
    static const std::vector<std::string> names = {"SeparatorItem",
                                                   "OpenNewChartTBSubItem",
                                                   "RecentlyViewedChartsTBSubmenuItem",
                                                   "DesktopTemplatesTBSubItem",
                                                   "LoginTBItem",
                                                   "LogoutTBItem",
                                                   "ChangePasswdTBItem",
                                                   "TBI_ExportProperties",
                                                   "TBI_importProperties",
                                                   "IndikatorBuilderTBItem",
                                                   "TradingSystems",
                                                   "IndicatorsQuickListTBItem",
                                                   "TrSystemsQuickListTBItem",
                                                   "AlertsTBItem",
                                                   "RunningTradingSystems",
                                                   "AutoHideTBItem",
                                                   "autoArrangeTBItem",
                                                   "AutoVArrangeTBItem",
                                                   "MosaicTBItem",
                                                   "ArangebyDefaultTBItem",
                                                   "CloseAllMenuTBItem",
                                                   "helpTBItem",
                                                   "ForumTBItem",
                                                   "traceRoutTBItem",
                                                   "ActivityLogUploadTBItem",
                                                   "aboutTBItem",
                                                   "CustomizeIconMenuTBItem",
                                                   "ExitTBItem"};
    return names;
}

TIconMenuCustomizeForm::TIconMenuCustomizeForm(const QMenuBar& menuBar, TTrayItemList& trayItems,
                                               std::function<void()> rebuildTrayMenu, QWidget* owner)
    : TItemListsForm(owner), menuBar_(menuBar), trayItems_(trayItems),
      rebuildTrayMenu_(std::move(rebuildTrayMenu)) {
    setObjectName("TIconMenuCustomizeForm");
    ResetButton = new QPushButton(this);
    ResetButton->setObjectName("ResetButton");
    ResetButton->setMinimumWidth(70);
    ResetButton->setAutoDefault(false);
    PlaceButtons({CloseButton, ResetButton}, {MoveUpButton, MoveDownButton});
    AddButton->setObjectName("AddToCurrentItemsListButton");
    RemoveButton->setObjectName("RemoveFromCurrentItemsListButton");
    AvailLabel->setObjectName("Label1");
    CurrentLabel->setObjectName("Label2");
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
    Localize();
    PrepareLists();
    setMinimumSize(sizeHint());
}

int TIconMenuCustomizeForm::Execute(const QMenuBar& menuBar, TTrayItemList& trayItems,
                                    std::function<void()> rebuildTrayMenu) {
    TIconMenuCustomizeForm form(menuBar, trayItems, std::move(rebuildTrayMenu));
    return form.ShowModal();
}

void TIconMenuCustomizeForm::Localize() {
    setWindowTitle(Term(40229, "Customize Tray Icon Menu"));
    AvailLabel->setText(Term(40230, "Available menu items:"));
    CurrentLabel->setText(Term(40231, "Current menu items:"));
    CloseButton->setText(Term("CloseButton", "Close"));
    ResetButton->setText(Term(40232, "Reset"));
    MoveUpButton->setText(Term(40233, "Move Up"));
    MoveDownButton->setText(Term(40234, "Move Down"));
    AddButton->setText(Term(40235, "Add ->"));
    RemoveButton->setText(Term(40236, "<- Remove"));
    ApplyDialogFont(this);
}

void TIconMenuCustomizeForm::PrepareLists() {
    int imageHeight = 0;
    for (const std::string& name : TrayMenuAvailableItems())
        if (QAction* item = FindToolbarItem(name, menuBar_); item && !item->icon().isNull())
            imageHeight = 16;
    SetEntryHeight(imageHeight);
    FillAvailable();
    FillCurrent(trayItems_.Names());
    SelectLimited(*AvailableListBox, 0);
    SelectLimited(*CurrentListBox, 0);
}

QListWidgetItem* TIconMenuCustomizeForm::Entry(const std::string& name) const {
    if (name == TraySeparatorName)
        return NewEntry(SeparatorText, ToQ(name), {});
    QAction* item = FindToolbarItem(name, menuBar_);
    return item ? NewEntry(QString(item->text()).remove(QLatin1Char('&')), ToQ(name), item->icon()) : nullptr;
}

bool TIconMenuCustomizeForm::IsSeparator(const QListWidgetItem& entry) {
    return entry.text() == SeparatorText;
}

void TIconMenuCustomizeForm::RemoveItemEntry(const QString& name, QListWidget& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->data(Qt::UserRole).toString() == name) {
            delete list.takeItem(i);
            return;
        }
}

void TIconMenuCustomizeForm::FillAvailable() {
    AvailableListBox->clear();
    for (const std::string& name : TrayMenuAvailableItems())
        if (QListWidgetItem* entry = Entry(name))
            AvailableListBox->addItem(entry);
}

void TIconMenuCustomizeForm::FillCurrent(const std::vector<std::string>& names) {
    CurrentListBox->clear();
    for (const std::string& name : names) {
        QListWidgetItem* entry = Entry(name);
        if (!entry)
            continue; // no longer in the menu bar
        if (!IsSeparator(*entry))
            RemoveItemEntry(entry->data(Qt::UserRole).toString(), *AvailableListBox);
        CurrentListBox->addItem(entry);
    }
}

void TIconMenuCustomizeForm::ResetButtonClick() {
    FillAvailable();
    FillCurrent(TrayMenuDefaultItems());
    SelectLimited(*AvailableListBox, 0);
    SelectLimited(*CurrentListBox, 0);
}

void TIconMenuCustomizeForm::AddEntry() {
    const int from = AvailableListBox->currentRow();
    if (from < 0)
        return;
    QListWidgetItem* source = AvailableListBox->item(from);
    const int at = CurrentListBox->currentRow() < 0 ? CurrentListBox->count() : CurrentListBox->currentRow();
    CurrentListBox->insertItem(
        at, NewEntry(source->text(), source->data(Qt::UserRole).toString(), source->icon()));
    CurrentListBox->setCurrentRow(at);
    if (IsSeparator(*source))
        return; // the separator stays available
    delete AvailableListBox->takeItem(from);
    SelectLimited(*AvailableListBox, from);
}

void TIconMenuCustomizeForm::RemoveEntry() {
    const int from = CurrentListBox->currentRow();
    if (from < 0)
        return;
    QListWidgetItem* entry = CurrentListBox->takeItem(from);
    if (!IsSeparator(*entry)) {
        const int selected = AvailableListBox->currentRow();
        int at = AvailableListBox->count();
        if (selected >= 0)
            at = IsSeparator(*AvailableListBox->item(selected)) ? selected + 1 : selected;
        AvailableListBox->insertItem(at, entry);
        AvailableListBox->setCurrentRow(at);
    } else {
        delete entry;
    }
    SelectLimited(*CurrentListBox, from);
}

void TIconMenuCustomizeForm::MoveEntry(int from, int to) {
    if (from < 0 || to < 0 || from >= CurrentListBox->count() || to >= CurrentListBox->count())
        return;
    CurrentListBox->insertItem(to, CurrentListBox->takeItem(from));
    CurrentListBox->setCurrentRow(to);
}

void TIconMenuCustomizeForm::done(int result) {
    if (result == mrOk) {
        std::vector<std::string> names;
        for (int i = 0; i < CurrentListBox->count(); ++i)
            names.push_back(IsSeparator(*CurrentListBox->item(i))
                                ? std::string(TraySeparatorName)
                                : FromQ(CurrentListBox->item(i)->data(Qt::UserRole).toString()));
        trayItems_.SetNames(std::move(names));
        try {
            if (rebuildTrayMenu_)
                rebuildTrayMenu_();
        } catch (const std::exception& e) {
            LogFailure("Rebuilding the tray menu",
                       e); // the list is kept; the menu follows at the next rebuild
        }
    }
    TItemListsForm::done(result);
}

} // namespace korvane

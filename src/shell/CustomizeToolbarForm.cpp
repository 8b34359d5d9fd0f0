/*
 * Runs the toolbar customisation dialog over a TToolbarLayout. The working list starts as the
 * layout's current items, keeping only names that have a wrapper or are separators. Add, Remove,
 * Move and the two presets edit only that list. After each edit the current list box is refilled
 * from it, and the available list box is refilled with the wrappers not in it plus one separator
 * entry. Only done with mrOk copies the working list into the layout, and ShowToolbarCustomize
 * applies the layout to the toolbar after the dialog returns.
 */
#include "shell/CustomizeToolbarForm.h"

#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/KoMenuButton.h"
#include "core/ui/QtText.h"
#include "shell/ToolbarLayoutApply.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace korvane {

namespace {

// Matches a toolbar action by object name, the same name the layout's wrappers carry; answers null
// when the toolbar holds none.
QAction* ToolbarAction(const QToolBar& toolbar, const std::string& name) {
    const QString q = ToQ(name);
    for (QAction* a : toolbar.actions())
        if (a->objectName() == q)
            return a;
    return nullptr;
}

} // namespace

TCustomizeToolbarForm::TCustomizeToolbarForm(const QToolBar& toolbar, TToolbarLayout& layout, QWidget* owner)
    : TItemListsForm(owner), toolbar_(toolbar), layout_(layout) {
    setObjectName("TCustomizeToolbarForm");
    ResetButton = new TKoMenuButton(QString(), this);
    ResetButton->setObjectName("ResetButton");
    ResetButton->setMinimumWidth(70);
    ResetButton->setAutoDefault(false);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    LiteTBItem = PopupMenu->addAction(QString());
    LiteTBItem->setObjectName("LiteTBItem");
    ProfessionalTBItem = PopupMenu->addAction(QString());
    ProfessionalTBItem->setObjectName("ProfessionalTBItem");
    ResetButton->SetDropDownMenu(PopupMenu);
    PlaceButtons({ResetButton, MoveUpButton, MoveDownButton}, {CloseButton});
    connect(LiteTBItem, &QAction::triggered, this, [this] { LoadPreset(layout_.LiteItems); });
    connect(ProfessionalTBItem, &QAction::triggered, this, [this] { LoadPreset(layout_.ProfessionalItems); });
    Localize();
    LoadWorkingList();
    PrepareLists();
    setMinimumSize(sizeHint());
}

int TCustomizeToolbarForm::Execute(const QToolBar& toolbar, TToolbarLayout& layout) {
    TCustomizeToolbarForm form(toolbar, layout);
    return form.ShowModal();
}

void TCustomizeToolbarForm::Localize() {
    setWindowTitle(Term(40237, "Customize"));
    AvailLabel->setText(Term(40238, "Available toolbar items:"));
    CurrentLabel->setText(Term(40239, "Current toolbar items:"));
    ResetButton->setText(Term(40232, "Reset"));
    MoveUpButton->setText(Term(40233, "Move Up"));
    MoveDownButton->setText(Term(40234, "Move Down"));
    AddButton->setText(Term(40235, "Add ->"));
    RemoveButton->setText(Term(40236, "<- Remove"));
    LiteTBItem->setText(Term(40242, "Lite"));
    ProfessionalTBItem->setText(Term(40243, "Professional"));
    CloseButton->setText(Term("CloseButton", "Close"));
    ApplyDialogFont(this);
}

std::vector<std::string> TCustomizeToolbarForm::KnownItems(const std::vector<std::string>& names) const {
    std::vector<std::string> known;
    for (const std::string& name : names)
        if (name == SeparatorItem || layout_.Wrappers.FindByName(name))
            known.push_back(name);
    return known;
}

void TCustomizeToolbarForm::LoadWorkingList() {
    workingList_ = KnownItems(layout_.CurrentItems);
}

// The entry height is the toolbar's icon height once any wrapped item has an icon on the toolbar,
// and 0 otherwise.
void TCustomizeToolbarForm::PrepareLists() {
    int imageHeight = 0;
    for (int i = 0; i < layout_.Wrappers.Count(); ++i)
        if (QAction* a = ToolbarAction(toolbar_, layout_.Wrappers.Items(i).Name); a && !a->icon().isNull())
            imageHeight = std::max(imageHeight, toolbar_.iconSize().height());
    SetEntryHeight(imageHeight);
    FillAvailable();
    FillCurrent(-1);
    SelectLimited(*AvailableListBox, 0);
    SelectLimited(*CurrentListBox, 0);
}

QListWidgetItem* TCustomizeToolbarForm::Entry(const std::string& name) const {
    if (name == SeparatorItem)
        return NewEntry(Term(40241, "Separator"), ToQ(name), {});
    const TToolbarItemWrapper* item = layout_.Wrappers.FindByName(name);
    QAction* action = ToolbarAction(toolbar_, name);
    return NewEntry(ToQ(item ? item->Caption : name), ToQ(name), action ? action->icon() : QIcon());
}

void TCustomizeToolbarForm::FillAvailable() {
    // The row is taken before clear() resets it, so the selection can be put back near the same
    // place.
    const int selected = AvailableListBox->currentRow();
    AvailableListBox->clear();
    for (int i = 0; i < layout_.Wrappers.Count(); ++i) {
        const std::string& name = layout_.Wrappers.Items(i).Name;
        // Only names absent from the working list are offered, so a wrapped item sits in one list
        // at a time; the separator entry is added after the loop whatever the working list holds,
        // so it can be inserted again and again.
        if (std::find(workingList_.begin(), workingList_.end(), name) == workingList_.end())
            AvailableListBox->addItem(Entry(name));
    }
    AvailableListBox->addItem(Entry(SeparatorItem)); // always there, always last
    SelectLimited(*AvailableListBox, selected);
}

void TCustomizeToolbarForm::FillCurrent(int selection) {
    // A negative selection means keeping the row that is selected now.
    if (selection < 0)
        selection = CurrentListBox->currentRow();
    CurrentListBox->clear();
    for (const std::string& name : workingList_)
        CurrentListBox->addItem(Entry(name));
    SelectLimited(*CurrentListBox, selection);
}

void TCustomizeToolbarForm::InsertEntry(int availableIndex, int currentIndex) {
    // With no current row the item goes to the top; an empty current list (row -1, count 0) takes
    // nothing.
    if (currentIndex < 0 && CurrentListBox->count() > 0)
        currentIndex = 0;
    if (availableIndex < 0 || availableIndex >= AvailableListBox->count() || currentIndex < 0)
        return;
    const std::string name = FromQ(AvailableListBox->item(availableIndex)->data(Qt::UserRole).toString());
    // Inserts before the selected current row, so row 2 makes the item third; the min keeps the
    // position within the list.
    workingList_.insert(workingList_.begin() + std::min<size_t>(currentIndex, workingList_.size()), name);
    // Current is refilled first, selecting the new entry's row, and then available drops the
    // inserted name.
    FillCurrent(currentIndex);
    FillAvailable();
}

void TCustomizeToolbarForm::AddEntry() {
    InsertEntry(AvailableListBox->currentRow(), CurrentListBox->currentRow());
}

void TCustomizeToolbarForm::RemoveEntry() {
    const int index = CurrentListBox->currentRow();
    // With fewer than two entries removal is refused, so it never empties the list.
    if (index < 0 || CurrentListBox->count() < 2)
        return; // the last entry stays
    workingList_.erase(workingList_.begin() + index);
    FillCurrent(index);
    FillAvailable();
}

void TCustomizeToolbarForm::MoveEntry(int from, int to) {
    // Both indices must lie within the working list. Moving from 1 to 3 in [a,b,c,d] erases b,
    // giving [a,c,d], then inserts at 3, giving [a,c,d,b].
    if (from < 0 || to < 0 || from >= int(workingList_.size()) || to >= int(workingList_.size()))
        return;
    const std::string name = workingList_[from];
    workingList_.erase(workingList_.begin() + from);
    workingList_.insert(workingList_.begin() + to, name);
    // A reorder leaves the available list unchanged, so only current is refilled.
    FillCurrent(to);
}

void TCustomizeToolbarForm::LoadPreset(const std::vector<std::string>& items) {
    workingList_ = KnownItems(items); // a preset may name an item of another toolbar
    FillCurrent(-1);
    FillAvailable();
}

void TCustomizeToolbarForm::done(int result) {
    // Any other result, the close box included, leaves the layout's items as they were.
    if (result == mrOk)
        layout_.CurrentItems = workingList_;
    TItemListsForm::done(result);
}

void ShowToolbarCustomize(QToolBar& toolbar) {
    // The layout is looked up by the toolbar's object name.
    TToolbarLayout* layout = GetToolbarLayoutManager().FindLayout(FromQ(toolbar.objectName()));
    if (!layout)
        return;
    TCustomizeToolbarForm::Execute(toolbar, *layout);
    // Applied whatever the dialog returned; an unchanged layout is simply applied again.
    ApplyToolbarLayout(*layout, toolbar);
}

} // namespace korvane

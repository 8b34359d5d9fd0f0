/*
 * Modal chooser of an indicator or trading system from the matching library. The category combo
 * picks a filter, FillList rebuilds the list from the library through that filter, and ListClicked
 * turns the current row back into a definition pointer and shows its notes. Each list item carries
 * its definition pointer in its user data, so no separate index ties rows to definitions. The
 * chosen category index is kept in a file-level variable and restored when the next form is built.
 */
#include "alerts/ui/IndicatorSelector.h"

#include "alerts/IndicatorUseCounts.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/SignalList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// The category index outlives the form, as the form once lived for the program.
int LastCategory = 0;

// Texts of one combo row: a dictionary key and fallback for the indicator form, then the same pair
// for the trading-system form. The row order fixes the category indexes used by Admits and
// FillList.
struct TCategoryTexts {
    const char* IndicatorTerm;
    const char* Indicator;
    const char* SystemTerm;
    const char* System;
};
constexpr TCategoryTexts Categories[] = {
    {"IndSelector.I_All", "All Indicators", "IndSelector.T_All", "All Trading Systems"},
    {"IndSelector.I_Freq", "Frequently Used Indicators", "IndSelector.T_Freq", "Frequently Used Trading Systems"},
    {"IndSelector.I_QL", "QuickList Indicators", "IndSelector.T_QL", "QuickList Trading Systems"},
    {"IndSelector.I_BuiltIn", "Korvane Indicators", "IndSelector.T_BuiltIn", "Korvane Trading Systems"},
    {"IndSelector.I_Custom", "Custom Indicators", "IndSelector.T_Custom", "Custom Trading Systems"},
};

// Filter for the category at a combo index: index 2 takes quick-list definitions, 3 takes folder
// kind 0 and 4 takes folder kind 1. Index 0 and any other index take everything; index 1 also
// falls to true, but FillList builds that category separately.
bool Admits(int category, const TSignal& definition) {
    switch (category) {
    case 2:
        return definition.QuickListFlag;
    case 3:
        return definition.FolderKind == 0;
    case 4:
        return definition.FolderKind == 1;
    default:
        return true;
    }
}

} // namespace

TIndicatorSelectorForm::TIndicatorSelectorForm(bool indicators)
    : CategoryComboBox(new QComboBox(this)), lbList(new QListWidget(this)), NotesMemo(new QTextEdit(this)),
      indicators_(indicators) {
    setObjectName(QStringLiteral("IndicatorSelectorForm"));
    setWindowTitle(indicators ? Term("IndSelector.I_Capt", "Select Indicator")
                              : Term("IndSelector.T_Capt", "Select Trading System"));
    CategoryComboBox->setObjectName(QStringLiteral("CategoryComboBox"));
    lbList->setObjectName(QStringLiteral("lbList"));
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
    NotesMemo->setReadOnly(true);
    QPalette notes = NotesMemo->palette();
    // The notes field gets the tooltip background colour, which sets it apart from editable
    // fields.
    notes.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    NotesMemo->setPalette(notes);
    for (const TCategoryTexts& c : Categories)
        CategoryComboBox->addItem(indicators ? Term(c.IndicatorTerm, c.Indicator) : Term(c.SystemTerm, c.System));
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("AddButton"));
    add->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto* top = new QWidget(this);
    auto* category = new QHBoxLayout(top);
    category->setContentsMargins(9, 9, 9, 9);
    category->setSpacing(6);
    category->addWidget(new QLabel(Term("IndSelector.Cat", "Category:"), top));
    category->addWidget(CategoryComboBox, 1);
    auto* bottom = new QWidget(this);
    auto* lower = new QVBoxLayout(bottom);
    lower->setContentsMargins(9, 0, 9, 9);
    lower->addWidget(lbList, 2);
    lower->addWidget(new QLabel(Term("IndSelector.Notes", "Notes:"), bottom));
    lower->addWidget(NotesMemo, 1);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    // Extra height goes to the lower pane that holds the list and the notes.
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(splitter, 1);
    root->addLayout(buttons);
    ApplyDialogFont(this);
    resize(360, 420);

    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbList, &QListWidget::currentRowChanged, this, [this] { ListClicked(); });
    connect(lbList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // Restored before the change handler is connected, so it neither triggers a refill nor
    // rewrites LastCategory; the explicit FillList below fills the list once.
    CategoryComboBox->setCurrentIndex(LastCategory);
    connect(CategoryComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The -1 that the combo reports when it has no current item is stored as 0.
        LastCategory = std::max(index, 0);
        FillList();
    });
    FillList();
}

void TIndicatorSelectorForm::FillList() {
    lbList->clear();
    // A null library leaves the list empty and chosen_ null.
    TSignalList* library = indicators_ ? IndicatorLibrary() : TradingSystemLibrary();
    std::vector<TSignal*> shown;
    const int category = CategoryComboBox->currentIndex();
    if (library) {
        for (int i = 0; i < library->Count(); ++i)
            if (category != 1 && Admits(category, library->GetItem(i)))
                shown.push_back(&library->GetItem(i));
        if (category == 1) {
            std::vector<std::pair<int, TSignal*>> used;
            // Only definitions with a positive use count appear. Example: counts A=3, B=0, C=5,
            // D=3 list as C, A, D; the stable sort keeps A before D because the library holds them
            // in that order.
            for (int i = 0; i < library->Count(); ++i)
                if (const int count = IndicatorUseCounts().UseCount(library->GetItem(i).ID); count > 0)
                    used.emplace_back(count, &library->GetItem(i));
            std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [count, definition] : used)
                shown.push_back(definition);
        }
    }
    for (TSignal* definition : shown) {
        auto* item = new QListWidgetItem(ToQ(definition->SigName), lbList);
        // The pointer goes in as void* and ListClicked casts it back; it points into the library,
        // so the rows stay meaningful only while the library keeps those definitions.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(definition)));
    }
    if (lbList->count() > 0) {
        lbList->setCurrentRow(0);
        lbList->setFocus();
    }
    // Called even when the list is empty, so chosen_ and the notes are reset.
    ListClicked();
}

void TIndicatorSelectorForm::ListClicked() {
    const QListWidgetItem* item = lbList->currentItem();
    chosen_ = item ? static_cast<const TSignal*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
    NotesMemo->setPlainText(chosen_ ? ToQ(chosen_->Notes) : QString());
}

int ShowIndicatorSelector(bool indicators, std::string& id) {
    TIndicatorSelectorForm form(indicators);
    // Anything but acceptance, including Esc or closing the window, maps to 2.
    const int result = form.exec() == QDialog::Accepted ? 1 : 2;
    // Accepting an empty list gives 1 with an empty id.
    id = result == 1 && form.Chosen() ? form.Chosen()->ID : "";
    return result;
}

} // namespace korvane

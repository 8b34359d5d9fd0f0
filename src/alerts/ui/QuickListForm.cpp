/*
 * Lets the user move a signal library's definitions into and out of its quick list, using two
 * sorted lists. Fill places each definition by its QuickListFlag and stores a pointer to it in the
 * item's UserRole. Move only shifts items between the lists. accept then compares each item's list
 * with its flag and writes and saves only the definitions that differ, so nothing in the library
 * changes before OK.
 */
#include "alerts/ui/QuickListForm.h"

#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/SignalList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

TSignal* DefinitionOf(const QListWidgetItem& item) {
    return static_cast<TSignal*>(item.data(Qt::UserRole).value<void*>());
}

} // namespace

TIndicatorsQuickListForm::TIndicatorsQuickListForm(int mode)
    : LeftListBox(new QListWidget(this)), RightListBox(new QListWidget(this)),
      library_(mode == 0 ? IndicatorLibrary() : TradingSystemLibrary()) {
    setObjectName(QStringLiteral("IndicatorsQuickListForm"));
    setWindowTitle(mode == 0 ? Term(1307, "Indicators quick list") : Term(1308, "Trading systems quick list"));
    LeftListBox->setObjectName(QStringLiteral("LeftListBox"));
    RightListBox->setObjectName(QStringLiteral("RightListBox"));
    // Both lists sort, so an item moved in lands in name order, not at the end.
    for (QListWidget* list : {LeftListBox, RightListBox})
        list->setSortingEnabled(true);
    QPushButton* allIn = NamedButton(this, "AllInButton", QStringLiteral(">>"));
    QPushButton* in = NamedButton(this, "InButton", QStringLiteral(">"));
    QPushButton* out = NamedButton(this, "OutButton", QStringLiteral("<"));
    QPushButton* allOut = NamedButton(this, "AllOutButton", QStringLiteral("<<"));
    QPushButton* ok = NamedButton(this, "OKButton", Term("ButtonOK", "OK"));
    QPushButton* close = NamedButton(this, "CloseButton", Term("CloseButton", "Close"));
    ok->setDefault(true);
    auto* moves = new QVBoxLayout;
    moves->setSpacing(3);
    moves->setContentsMargins(1, 1, 1, 1);
    moves->addStretch();
    for (QPushButton* b : {allIn, in, out, allOut})
        moves->addWidget(b);
    moves->addStretch();
    auto* centre = new QGridLayout;
    centre->setSpacing(0);
    centre->addWidget(LeftListBox, 0, 0);
    centre->addLayout(moves, 0, 1);
    centre->addWidget(RightListBox, 0, 2);
    QHBoxLayout* row = CentredButtonRow({ok, close}, 6);
    auto* root = new QVBoxLayout(this);
    root->addLayout(centre, 1);
    root->addLayout(row);
    ApplyDialogFont(this);
    connect(allIn, &QPushButton::clicked, this, [this] { Move(*LeftListBox, *RightListBox, true); });
    connect(in, &QPushButton::clicked, this, [this] { Move(*LeftListBox, *RightListBox, false); });
    connect(out, &QPushButton::clicked, this, [this] { Move(*RightListBox, *LeftListBox, false); });
    connect(allOut, &QPushButton::clicked, this, [this] { Move(*RightListBox, *LeftListBox, true); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    Fill();
}

void TIndicatorsQuickListForm::Fill() {
    LeftListBox->clear();
    RightListBox->clear();
    // With no library both lists stay empty and accept changes nothing.
    if (!library_)
        return;
    for (int i = 0; i < library_->Count(); ++i) {
        TSignal& d = library_->GetItem(i);
        auto* item = new QListWidgetItem(ToQ(d.SigName), d.QuickListFlag ? RightListBox : LeftListBox);
        // accept reaches the definition through this pointer, not through the shown name.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&d)));
    }
}

void TIndicatorsQuickListForm::Move(QListWidget& from, QListWidget& to, bool all) {
    if (all) {
        // Taking from the last row means each takeItem leaves the remaining rows in place; the
        // receiving list sorts them anyway.
        while (from.count() > 0)
            to.addItem(from.takeItem(from.count() - 1));
        return;
    }
    // Without a current item a single move does nothing.
    if (QListWidgetItem* item = from.currentItem())
        to.addItem(from.takeItem(from.row(item)));
}

void TIndicatorsQuickListForm::accept() {
    if (library_)
        for (auto [list, flag] : {std::pair{RightListBox, true}, std::pair{LeftListBox, false}})
            for (int i = 0; i < list->count(); ++i)
                if (TSignal* d = DefinitionOf(*list->item(i)); d->QuickListFlag != flag) {
                    d->QuickListFlag = flag;
                    library_->SaveSignal(*d);
                }
    QDialog::accept();
}

int ShowIndicatorsQuickList(int mode) {
    TIndicatorsQuickListForm form(mode);
    // OK gives 1; Close, Escape or closing the window give 2.
    return form.exec() == QDialog::Accepted ? 1 : 2;
}

} // namespace korvane

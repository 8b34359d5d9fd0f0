/*
 * Builds a modal picker of the trading-system library's definitions by name, each item carrying
 * its ID under Qt::UserRole. OK and a double click both go through OkClick, which closes with 1
 * only when ChosenId finds a selected item; ShowTradingSystemsSelect reads that ID after exec
 * returns.
 */
#include "alerts/ui/TradingSystemsSelect.h"

#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/SignalList.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

TfmTradingSystemsSelect::TfmTradingSystemsSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TradingSystemsSelect"));
    setWindowTitle(Term(85023, "Trading systems select"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Without a library the list stays empty, so OK can never close the dialog.
    if (TSignalList* library = TradingSystemLibrary())
        for (int i = 0; i < library->Count(); ++i) {
            auto* item = new QListWidgetItem(ToQ(library->GetItem(i).SigName), ListBox);
            item->setData(Qt::UserRole, ToQ(library->GetItem(i).ID));
        }
    QPushButton* ok = NamedButton(this, "OKButton", Term("ADDButton", "Add"));
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(this, "CancelButton", Term("CloseButton", "Close"));
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox);
    layout->addLayout(CentredButtonRow({ok, cancel}));
    resize(260, 300);
}

std::string TfmTradingSystemsSelect::ChosenId() const {
    const QListWidgetItem* item = ListBox->currentItem();
    // The current item counts only while it is selected.
    return item && item->isSelected() ? FromQ(item->data(Qt::UserRole).toString()) : std::string();
}

void TfmTradingSystemsSelect::OkClick() {
    if (!ChosenId().empty())
        done(1);
}

int ShowTradingSystemsSelect(std::string& definitionId, QWidget* owner) {
    TfmTradingSystemsSelect picker(owner);
    picker.exec();
    definitionId = picker.result() == 1 ? picker.ChosenId() : std::string();
    // Any result other than 1, including 0 from closing the window frame, is reported as 2 with an
    // empty ID.
    return picker.result() == 1 ? 1 : 2;
}

} // namespace korvane

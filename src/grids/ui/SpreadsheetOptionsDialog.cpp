#include "grids/ui/SpreadsheetOptionsDialog.h"

#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "market/InstrumentContainer.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {
constexpr int InstrumentRole = Qt::UserRole + 1;

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(70);
    return b;
}
} // namespace

TSpreadsheetOptionsDialog::TSpreadsheetOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TSpreadsheetOptionsDialog");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CheckListBox_ = new QListWidget(this);
    CheckListBox_->setObjectName("CheckListBox");
    CheckListBox_->setMinimumWidth(100);
    auto* up = Button(this, "MoveUpButton", "Move Up");
    auto* down = Button(this, "MoveDownButton", "Move Down");
    auto* all = Button(this, "btnSelectAll", "Select all");
    auto* invert = Button(this, "btnInvertSelection", "Invert selection");
    auto* ok = Button(this, "ButtonOK", "OK");
    auto* cancel = Button(this, "ButtonCancel", "Cancel");
    ok->setDefault(true);
    connect(up, &QPushButton::clicked, this, [this] { MoveUpButtonClick(); });
    connect(down, &QPushButton::clicked, this, [this] { MoveDownButtonClick(); });
    connect(all, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(invert, &QPushButton::clicked, this, [this] { btnInvertSelectionClick(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : {up, down, all, invert})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CheckListBox_, 1);
    layout->addLayout(buttons);
    resize(330, 300);
}

void TSpreadsheetOptionsDialog::LocalizeCaptions() {
    const TDictionary& d = Dictionary();
    const std::pair<const char*, std::pair<const char*, const char*>> texts[] = {
        {"ButtonOK", {"ButtonOK", "OK"}},
        {"ButtonCancel", {"ButtonCancel", "Cancel"}},
        {"MoveUpButton", {"MoveUp", "Move up"}},
        {"MoveDownButton", {"MoveDown", "Move down"}},
        {"btnSelectAll", {"SelectAll", "Select all"}},
        {"btnInvertSelection", {"InvertSelection", "Invert selection"}}};
    for (const auto& [name, term] : texts)
        if (auto* b = findChild<QPushButton*>(name))
            b->setText(ToQ(d.GetText(term.first, term.second)));
    setWindowTitle(ToQ(d.GetText("SpreadsheetOptionsDialog.Caption", "Spreadsheet options")));
    ApplyDialogFont(this);
}

bool TSpreadsheetOptionsDialog::Execute(std::vector<TInstrumentModel*>& visible,
                                        std::vector<TInstrumentModel*>& order) {
    CheckListBox_->clear();
    for (TInstrumentModel* instrument : order) {
        auto* item =
            new QListWidgetItem(ToQ(instrument->GetCcy1() + "/" + instrument->GetCcy2()), CheckListBox_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(InstrumentRole, QVariant::fromValue(static_cast<void*>(instrument)));
        const bool shown = std::find(visible.begin(), visible.end(), instrument) != visible.end();
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    LocalizeCaptions();
    if (exec() != QDialog::Accepted)
        return false;
    visible.clear();
    order.clear();
    for (int i = 0; i < CheckListBox_->count(); ++i) {
        const QListWidgetItem* item = CheckListBox_->item(i);
        auto* instrument = static_cast<TInstrumentModel*>(item->data(InstrumentRole).value<void*>());
        if (item->checkState() == Qt::Checked &&
            std::find(visible.begin(), visible.end(), instrument) == visible.end())
            visible.push_back(instrument);
        order.push_back(instrument);
    }
    return true;
}

void TSpreadsheetOptionsDialog::Move(int step) {
    const int row = CheckListBox_->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= CheckListBox_->count())
        return;
    QListWidgetItem* item = CheckListBox_->takeItem(row);
    CheckListBox_->insertItem(to, item);
    CheckListBox_->setCurrentRow(to);
}

void TSpreadsheetOptionsDialog::btnSelectAllClick() {
    for (int i = 0; i < CheckListBox_->count(); ++i)
        CheckListBox_->item(i)->setCheckState(Qt::Checked);
}

void TSpreadsheetOptionsDialog::btnInvertSelectionClick() {
    for (int i = 0; i < CheckListBox_->count(); ++i) {
        QListWidgetItem* item = CheckListBox_->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TSpreadsheetOptionsDialog::done(int result) {
    // OK, Cancel and the close box alike: nothing ticked keeps the dialog open.
    for (int i = 0; i < CheckListBox_->count(); ++i)
        if (CheckListBox_->item(i)->checkState() == Qt::Checked)
            return QDialog::done(result);
    QMessageBox box(QMessageBox::Warning, "Warning", "You must select at least one instrument!",
                    QMessageBox::Ok, this);
    box.setObjectName("SelectInstrumentWarning");
    box.exec();
}

bool ChooseInstruments(std::vector<TInstrumentModel*>& visible, std::vector<TInstrumentModel*>& order,
                       QWidget* parent) {
    TSpreadsheetOptionsDialog dialog(parent);
    return dialog.Execute(visible, order);
}

} // namespace korvane

/*
 * Edits the item names of one integer-in-list parameter in a list box that mirrors its Items index
 * by index, with the current row's name in nameEdit. StoreName checks the edit's text and writes
 * it into both the list and Items. The list box's change hooks, New, Move, Enter and OK all call
 * it first, and a refused name stops the step. Changes go straight into the parameter's Items as
 * they are made, and nothing here restores them on Cancel.
 */
#include "alerts/ui/EnumEditor.h"

#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/ScriptValidator.h"
#include "script/SignalProperty.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace korvane {

TEnumEditor::TEnumEditor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("EnumEditor"));
    nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMaximumWidth(120);
    // The filter catches Enter in the name edit.
    nameEdit->installEventFilter(this);
    namesListBox = new TAdvListBox;
    namesListBox->setObjectName(QStringLiteral("namesListBox"));
    NewParamButton = NewDialogButton(this, "NewParamButton");
    deleteParamButton = NewDialogButton(this, "deleteParamButton");
    inpMoveUpButton = NewDialogButton(this, "inpMoveUpButton");
    inpMoveDownButton = NewDialogButton(this, "inpMoveDownButton");
    const TOkCancelButtons okCancel = MakeOkCancelButtons(*this);
    OKButton = okCancel.Ok;
    CancelButton = okCancel.Cancel;

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(0);
    for (QPushButton* b : {NewParamButton, deleteParamButton, inpMoveUpButton, inpMoveDownButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->addWidget(namesListBox, 1);
    centre->addLayout(buttons);
    auto* root = new QVBoxLayout(this);
    root->addWidget(nameEdit);
    root->addLayout(centre, 1);
    root->addLayout(OkCancelRow(okCancel, 30));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // Before the selection changes, the current row's name is stored; a refused name vetoes the
    // change.
    namesListBox->onBeforeSellChanged = [this](TAdvListBox*, bool& canChange) {
        canChange = StoreName(namesListBox->currentRow());
    };
    // The old row's name is stored before a change of index; a refusal vetoes it.
    namesListBox->onChandeIndex = [this](TAdvListBox*, int oldIndex, int, bool& canChange) {
        canChange = StoreName(oldIndex);
    };
    connect(namesListBox, &QListWidget::currentRowChanged, this, [this](int row) { ShowEntry(row); });
    connect(NewParamButton, &QPushButton::clicked, this, [this] { NewParamButtonClick(); });
    connect(deleteParamButton, &QPushButton::clicked, this, [this] { deleteParamButtonClick(); });
    connect(inpMoveUpButton, &QPushButton::clicked, this, [this] { inpMoveUpButtonClick(); });
    connect(inpMoveDownButton, &QPushButton::clicked, this, [this] { inpMoveDownButtonClick(); });
    Localize();
}

// Localize runs again after SetParameter. The result is exec's, which is QDialog::Accepted for OK.
int TEnumEditor::Execute(TIntegerInListSP& parameter, QWidget* owner) {
    TEnumEditor editor(owner);
    editor.SetParameter(&parameter);
    editor.Localize();
    return editor.exec();
}

void TEnumEditor::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term(90149, "Enumeration"));
    NewParamButton->setText(Term(90150, "New"));
    deleteParamButton->setText(Term(90151, "Delete"));
    inpMoveUpButton->setText(Term(90152, "Move Up"));
    inpMoveDownButton->setText(Term(90153, "Move Down"));
    // StoreName replaces %varname% in both templates with the typed name.
    badNameTemplate_ = Term(110026, "Invalid enumeration variable name %varname%");
    duplicateTemplate_ = Term(110027, "Enumeration variable name %varname% alredy exists");
}

// A null parameter, or one without items, leaves an empty list and a disabled, empty edit.
// Otherwise row 0 becomes current, and ShowEntry fills the edit.
void TEnumEditor::SetParameter(TIntegerInListSP* parameter) {
    parameter_ = parameter;
    namesListBox->clear();
    if (parameter)
        for (const std::string& item : parameter->Items)
            namesListBox->addItem(ToQ(item));
    nameEdit->setEnabled(namesListBox->count() > 0);
    if (namesListBox->count() > 0)
        namesListBox->setCurrentRow(0);
    else
        nameEdit->clear();
}

void TEnumEditor::ShowEntry(int index) {
    // Out-of-range rows, such as -1 on an emptied list, leave the edit's text as it is.
    if (index >= 0 && index < namesListBox->count())
        nameEdit->setText(namesListBox->item(index)->text());
}

void TEnumEditor::Refuse(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

bool TEnumEditor::StoreName(int index) {
    // With nothing to name there is nothing to check.
    if (!parameter_ || parameter_->Items.empty())
        return true;
    const QString text = nameEdit->text();
    if (!IsIdentifier(FromQ(text))) {
        Refuse(QString(badNameTemplate_).replace(QStringLiteral("%varname%"), text));
        return false;
    }
    // A name must differ from every other row, ignoring case: "Alpha" is refused when another row
    // holds "ALPHA". The row's own entry is skipped, so storing it unchanged passes.
    for (int i = 0; i < namesListBox->count(); ++i)
        if (i != index && namesListBox->item(i)->text().toUpper() == text.toUpper()) {
            Refuse(QString(duplicateTemplate_).replace(QStringLiteral("%varname%"), text));
            return false;
        }
    // An index outside Items passes the checks but stores nothing.
    if (index >= 0 && index < static_cast<int>(parameter_->Items.size())) {
        parameter_->Items[static_cast<size_t>(index)] = FromQ(text);
        namesListBox->item(index)->setText(text);
    }
    return true;
}

void TEnumEditor::NewParamButtonClick() {
    // A refused name at the current row blocks the new entry.
    if (!parameter_ || !StoreName(namesListBox->currentRow()))
        return;
    // Every new entry is "NewValue". A second New works while the first is still unrenamed, but
    // after that each StoreName refuses until one of the two is renamed.
    parameter_->Items.push_back("NewValue");
    namesListBox->addItem(QStringLiteral("NewValue"));
    nameEdit->setEnabled(true);
    namesListBox->setCurrentRow(namesListBox->count() - 1);
    nameEdit->setText(QStringLiteral("NewValue"));
}

void TEnumEditor::deleteParamButtonClick() {
    // Deletes without storing the edit's text, so an unstored rename of that row is lost.
    const int index = namesListBox->currentRow();
    if (!parameter_ || index < 0 || index >= namesListBox->count()) {
        nameEdit->clear();
        return;
    }
    parameter_->Items.erase(parameter_->Items.begin() + index);
    delete namesListBox->takeItem(index);
    if (namesListBox->count() == 0) {
        nameEdit->clear();
        nameEdit->setEnabled(false);
        return;
    }
    // The row above becomes current, or row 0 when the first row went. ShowEntry is called
    // directly because that row number can already be current.
    const int next = index > 0 ? index - 1 : 0;
    namesListBox->setCurrentRow(next);
    ShowEntry(next);
}

void TEnumEditor::Move(int by) {
    const int index = namesListBox->currentRow();
    // The name is stored before moving; a refusal stops the move.
    if (!parameter_ || !StoreName(index) || index < 0)
        return;
    const int to = index + by;
    // Moving past either end does nothing more; Move(-1) on row 0 only stores the name.
    if (to < 0 || to >= namesListBox->count())
        return;
    // Items and list texts are swapped together so they stay aligned index by index.
    std::swap(parameter_->Items[static_cast<size_t>(index)], parameter_->Items[static_cast<size_t>(to)]);
    const QString text = namesListBox->item(index)->text();
    namesListBox->item(index)->setText(namesListBox->item(to)->text());
    namesListBox->item(to)->setText(text);
    namesListBox->setCurrentRow(to);
}

void TEnumEditor::done(int result) {
    // OK with a refused name keeps the dialog open; Cancel closes without storing.
    if (result == QDialog::Accepted && !StoreName(namesListBox->currentRow()))
        return;
    QDialog::done(result);
}

bool TEnumEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A refused name shows its message and leaves the edit as typed.
            StoreName(namesListBox->currentRow());
            return true; // Enter stores the name and does not close the dialog
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvane

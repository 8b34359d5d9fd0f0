/*
 * Dialog for picking one function entry from a category catalogue. The category list drives the
 * function list: row 0 ("All") lists every category's entries in catalogue order, while row c+1
 * lists category c only. shown_ holds pointers to the listed entries in the same order as the
 * function list rows, so Selected maps the current row straight to an entry. OK is refused in done
 * until an entry is selected, and Execute returns a pointer to that entry inside the catalogue.
 */
#include "alerts/ui/FuncCategoriesForm.h"

#include "alerts/ui/OkCancelButtons.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/FuncCategories.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

TFuncCategoriesForm::TFuncCategoriesForm(const TFuncCategories& catalogue, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), categoryLabel_(new QLabel(this)),
      functionLabel_(new QLabel(this)), categoryList_(new QListWidget(this)),
      functionList_(new QListWidget(this)), longName_(new QLabel(this)),
      commentary_(new QPlainTextEdit(this)) {
    categoryList_->setObjectName("CategoryListBox");
    functionList_->setObjectName("FunctionListBox");
    longName_->setObjectName("LongNameLabel");
    commentary_->setObjectName("CommentaryMemo");
    longName_->setWordWrap(true);
    longName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    longName_->setMinimumHeight(70);
    commentary_->setReadOnly(true);
    commentary_->setMinimumHeight(90);
    const auto [ok, cancel] = MakeOkCancelButtons(*this);

    auto* categories = new QVBoxLayout;
    categories->addWidget(categoryLabel_);
    categories->addWidget(categoryList_);
    auto* functions = new QVBoxLayout;
    functions->addWidget(functionLabel_);
    functions->addWidget(functionList_);
    auto* selection = new QHBoxLayout;
    // Categories take one share of the width and functions two.
    selection->addLayout(categories, 1);
    selection->addLayout(functions, 2);
    auto* centre = new QVBoxLayout;
    centre->addLayout(selection, 1);
    centre->addWidget(longName_);
    centre->addWidget(commentary_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(centre, 1);
    top->addLayout(buttons);

    // "All" is added first, which shifts every catalogue category one row down;
    // CategoryListBoxClick relies on this offset.
    categoryList_->addItem(QStringLiteral("All"));
    for (int i = 0; i < catalogue_.Count(); ++i)
        categoryList_->addItem(ToQ(catalogue_.GetCategory(i)->Name()));
    connect(categoryList_, &QListWidget::currentRowChanged, this, [this] { CategoryListBoxClick(); });
    connect(functionList_, &QListWidget::currentRowChanged, this, [this] { FunctionListBoxClick(); });
    // Set after the connections so the handler fills the function list for "All" when the dialog
    // opens.
    categoryList_->setCurrentRow(0);
    Localize();
}

void TFuncCategoriesForm::Localize() {
    setWindowTitle(Term(90177, "Paste functions"));
    categoryLabel_->setText(Term(90178, "Function Category:"));
    functionLabel_->setText(Term(90179, "Paste Function:"));
}

void TFuncCategoriesForm::CategoryListBoxClick() {
    // Blocks the function list's signals so clearing and refilling it does not run
    // FunctionListBoxClick on half-built rows; the first entry is shown explicitly afterwards.
    const QSignalBlocker block(functionList_);
    functionList_->clear();
    shown_.clear();
    longName_->clear();
    commentary_->clear();
    const int row = categoryList_->currentRow();
    for (int c = 0; c < catalogue_.Count(); ++c) {
        // Example: with three categories and row 2 chosen, only c = 1 passes; with row 0 all three
        // pass.
        if (row != 0 && row != c + 1)
            continue;
        const TFuncCategory* category = catalogue_.GetCategory(c);
        for (int i = 0; i < category->Count(); ++i) {
            shown_.push_back(&category->Item(i));
            functionList_->addItem(ToQ(category->Item(i).Name));
        }
    }
    // An empty category leaves the call form and description blank, and OK stays refused.
    if (!shown_.empty()) {
        functionList_->setCurrentRow(0);
        FunctionListBoxClick();
    }
}

void TFuncCategoriesForm::FunctionListBoxClick() {
    if (const TFuncItem* item = Selected()) {
        longName_->setText(ToQ(item->LongName));
        commentary_->setPlainText(ToQ(item->Description));
    }
}

const TFuncItem* TFuncCategoriesForm::Selected() const {
    const int row = functionList_->currentRow();
    // Row -1 from an empty list, or any row beyond shown_, yields null.
    return row >= 0 && row < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(row)] : nullptr;
}

void TFuncCategoriesForm::done(int result) {
    if (result == QDialog::Accepted && !Selected())
        return; // nothing to paste: stay open
    QDialog::done(result);
}

const TFuncItem* TFuncCategoriesForm::Execute(const TFuncCategories& catalogue, QWidget* parent) {
    TFuncCategoriesForm form(catalogue, parent);
    // The size after the first layout becomes the minimum, so the dialog can grow but not shrink
    // below its natural size.
    form.adjustSize();
    form.setMinimumSize(form.size());
    // The pointer refers to the catalogue's own entry, so it stays usable after the form is
    // destroyed, for as long as the catalogue lives.
    return form.exec() == QDialog::Accepted ? form.Selected() : nullptr;
}

} // namespace korvane

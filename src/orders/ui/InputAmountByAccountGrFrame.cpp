/*
 * A per-account amount grid: a TInputAmountModel supplies columns for check, hedge, account
 * number, amount and equity, shown in a sorted tree view with a context menu of bulk actions.
 * Amounts are edited in place by TAmountEditDelegate, which ignores the model value and starts
 * from the shared PendingEditorText. The frame's event filter and selection handling set that text
 * before opening an editor, and CommitAmount validates what comes back. Reload and FitToColumns
 * size the frame around the rows and columns, and SetPAMMode switches the model, the menu and the
 * equity column together.
 */
#include "orders/ui/InputAmountByAccountGrFrame.h"

#include "core/Seam.h"
#include "gridbase/SelectionColours.h"

#include "core/FloatText.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "orders/ui/AccountsSelectionColours.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace korvane {

// The in-place amount editor: starts with the pending text; one typed character keeps the caret
// after it, a longer text is selected whole.
class TAmountEditDelegate : public QStyledItemDelegate {
public:
    explicit TAmountEditDelegate(TInputAmountByAccountGrFrame* frame)
        : QStyledItemDelegate(frame), frame_(frame) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("AmountEditor"));
        return edit;
    }
    // The editor text comes from PendingEditorText, not the model. A typed "5" opens with the
    // caret after it so the next digit appends, while "1.25" is selected whole so typing replaces
    // it.
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(ToQ(TInputAmountByAccountGrFrame::PendingEditorText()));
        edit->setModified(true);
        if (edit->text().size() == 1)
            edit->setCursorPosition(1);
        else
            edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The text goes to CommitAmount, which refuses an invalid amount with a message.
        frame_->CommitAmount(index.row(), FromQ(static_cast<QLineEdit*>(editor)->text()));
    }

private:
    TInputAmountByAccountGrFrame* frame_;
};

namespace {

// The format pattern used for amounts written into PendingEditorText.
const std::string kAmountPattern = "0.0#####";

} // namespace

std::string& TInputAmountByAccountGrFrame::PendingEditorText() {
    // One text shared by every frame and delegate; callers set it just before an editor opens.
    static std::string text;
    return text;
}

TInputAmountByAccountGrFrame::TInputAmountByAccountGrFrame(QWidget* parent) : TBaseGrFrame(parent) {
    amounts_ = new TInputAmountModel(this);
    SetModel(amounts_);
    QTreeView* tree = VST();
    // The check column has a fixed width. The vertical scroll bar is always shown, so FitToColumns
    // can reserve its width whatever the row count.
    tree->header()->setSectionResizeMode(TInputAmountModel::ColCheck, QHeaderView::Fixed);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only the amount column gets the in-place editor.
    tree->setItemDelegateForColumn(TInputAmountModel::ColAmount, new TAmountEditDelegate(this));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse releases on the viewport reach eventFilter, which turns them into edits and hedge
    // toggles.
    tree->viewport()->installEventFilter(this);
    // Unfocused selection looks like the focused one.
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    tree->setPalette(palette);
    // Rows are sorted by account number, and the equity column stays hidden until percent mode.
    SortBy(TInputAmountModel::ColAcctN, Qt::AscendingOrder);
    SetColumnVisible(TInputAmountModel::ColEquity, false);

    popup_ = new QMenu(this);
    selectAll_ = popup_->addAction(QString(), this, [this] { amounts_->SelectAll(); });
    defaultSelection_ = popup_->addAction(QString(), this, [this] { amounts_->DefaultSelection(); });
    // Localize sets the captions of the other three actions; this one keeps its fixed text.
    hedgeAll_ = popup_->addAction(QStringLiteral("Hedge All "), this, [this] { amounts_->HedgeAll(); });
    defaultTraderAmount_ = popup_->addAction(QString(), this, [this] { amounts_->ResetDefaultAmounts(); });
    connect(tree, &QWidget::customContextMenuRequested, this, &TInputAmountByAccountGrFrame::ShowPopup);

    Localize();
}

void TInputAmountByAccountGrFrame::ShowError(const std::string& text, const std::string& caption) {
    QMessageBox::critical(this, ToQ(caption), ToQ(text));
}

void TInputAmountByAccountGrFrame::Localize() {
    VSTSetColumnCaptions({"", FromQ(Term("Hedge", "Hedge")),
                          FromQ(Term("InputAmountByAccountGrFrame.AccountNumber", "AcctN")),
                          FromQ(Term("InputAmountByAccountGrFrame.Amount", "Amount")),
                          FromQ(Term("InputAmountByAccountGrFrame.Equity", "Equity"))});
    selectAll_->setText(Term("Proposal_Win.AmountGridPMSelectAll", "Select All"));
    defaultSelection_->setText(Term("Proposal_Win.AmountGridPMDefSelection", "Default selection"));
    defaultTraderAmount_->setText(Term("Proposal_Win.AmountGridPMDefTraderAmount", "Default Trader Amount"));
}

void TInputAmountByAccountGrFrame::Reload() {
    // The accounts window's selection colours are used only when the seam is bound and answers;
    // otherwise the grid keeps its own.
    if (IAccountsSelectionColours* accounts = Seam<IAccountsSelectionColours>())
        if (const std::optional<TSelectionColours> colours = accounts->AccountsSelectionColours())
            SetViewSelectionColours(*VST(), *colours);
    amounts_->Reload();
    QTreeView* tree = VST();
    // The height fits at most seven rows, and the row height falls back to RowHeight() when
    // sizeHintForRow is not positive, as with no rows. For example, 10 accounts with 20 px rows, a
    // 22 px header and a 1 px frame give 7*20+22+2+6+16 = 186 px, fixed as both minimum and
    // maximum.
    const int rows = std::min(amounts_->RowCount(), 7);
    const int rowHeight = tree->sizeHintForRow(0) > 0 ? tree->sizeHintForRow(0) : RowHeight();
    const int height = rows * rowHeight + tree->header()->height() + 2 * tree->frameWidth() + 6 + 16;
    setMinimumHeight(height);
    setMaximumHeight(height);
    resize(width(), height);
}

void TInputAmountByAccountGrFrame::SetPAMMode(bool on) {
    amounts_->SetPAMMode(on);
    // The default-amount action is disabled in percent mode, and the equity column is shown only
    // in that mode.
    defaultTraderAmount_->setEnabled(!on);
    SetColumnVisible(TInputAmountModel::ColEquity, on);
}

void TInputAmountByAccountGrFrame::FitToColumns() {
    QTreeView* tree = VST();
    // The limits set by Reload are lifted before a new fixed size is applied.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int rowHeight = tree->sizeHintForRow(0) > 0 ? tree->sizeHintForRow(0) : RowHeight();
    // Five rows of height: with 20 px rows, a 22 px header and a 1 px frame this gives 2+22+100+4
    // = 128 px.
    const int height = 2 * tree->frameWidth() + tree->header()->height() + 5 * rowHeight + 4;
    setFixedHeight(height);
    // The account column is at least 60 px wide; the widths run check, hedge, account, amount,
    // equity.
    const int acctWidth = std::max(ColumnFitWidth(TInputAmountModel::ColAcctN), 60);
    SetColumnWidths({22, 46, acctWidth, 60, 75});
    // With the five widths above and a 60 px account column, the loop adds 263 + 5 = 268 px before
    // the frame and scroll bar.
    int width = 2 * tree->frameWidth();
    // Hidden columns count too, so that the equity column fits when percent mode shows it.
    for (int column = 0; column < amounts_->ColumnCount(); ++column)
        width += ColumnWidth(column) + 1;
    width += tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setFixedWidth(width);
}

void TInputAmountByAccountGrFrame::SelectionChanged() {
    // A new current row primes the editor text with its amount, so an editor opened on it starts
    // from the stored value.
    const int row = SelectedRow();
    if (row >= 0)
        PendingEditorText() = FormatFloat(kAmountPattern, amounts_->RowHolder(row).amount);
}

int TInputAmountByAccountGrFrame::SelectedRow() const {
    const QModelIndex current = VST()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TInputAmountByAccountGrFrame::EditSelectedAmount() {
    const int row = SelectedRow();
    // No editing happens without a current row or in percent mode.
    if (row < 0 || amounts_->PAMMode())
        return;
    const QModelIndex cell = amounts_->index(row, TInputAmountModel::ColAmount);
    VST()->setCurrentIndex(cell);
    // Editing moves to the current row's amount cell, and edit() reads PendingEditorText through
    // the delegate.
    VST()->edit(cell);
}

void TInputAmountByAccountGrFrame::CommitAmount(int row, const std::string& text) {
    // An invalid text shows an error and leaves PendingEditorText unchanged. A valid one stores
    // the model's amount, reformatted, for the next editor.
    if (!amounts_->SetRowAmountText(row, text)) {
        ShowError("Invalid amount value!", "Input Error");
        return;
    }
    PendingEditorText() = FormatFloat(kAmountPattern, amounts_->RowHolder(row).amount);
}

void TInputAmountByAccountGrFrame::ShowPopup(const QPoint& pos) {
    popup_->popup(VST()->viewport()->mapToGlobal(pos));
}

bool TInputAmountByAccountGrFrame::eventFilter(QObject* watched, QEvent* e) {
    QTreeView* tree = VST();
    // Keys an open editor passes on to the tree must not open another one.
    if (watched == tree && e->type() == QEvent::KeyPress && !amounts_->PAMMode() && tree->hasFocus()) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only a single digit, comma or period counts as typed; with Enter the editor starts
        // empty.
        const bool typed = text.size() == 1 && (text[0].isDigit() || text[0] == u',' || text[0] == u'.');
        if (enter || typed) {
            // The text is set just before editing and cleared right after, so it seeds only this
            // editor.
            PendingEditorText() = enter ? std::string() : FromQ(text);
            EditSelectedAmount();
            PendingEditorText().clear();
            // The key is consumed so the tree does not handle it as well.
            return true;
        }
    }
    if (watched == tree->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // lastButton_ records the button of every release on the viewport.
        lastButton_ = mouse->button();
        const QModelIndex cell = tree->indexAt(mouse->position().toPoint());
        // This acts only on a left release over the current row. In the amount column it opens the
        // editor with the row's amount (for example "1.5", selected whole); in the hedge column it
        // toggles the flag, in percent mode too.
        if (lastButton_ == Qt::LeftButton && cell.isValid() && cell.row() == SelectedRow()) {
            if (cell.column() == TInputAmountModel::ColAmount && !amounts_->PAMMode()) {
                PendingEditorText() = FormatFloat(kAmountPattern, amounts_->RowHolder(cell.row()).amount);
                EditSelectedAmount();
            } else if (cell.column() == TInputAmountModel::ColHedge) {
                amounts_->ToggleRowHedge(cell.row());
            }
        }
    }
    // Other events, and mouse releases already handled above, still pass to the base frame.
    return TBaseGrFrame::eventFilter(watched, e);
}

} // namespace korvane

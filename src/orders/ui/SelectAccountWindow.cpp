/*
 * Lets the trader mark the accounts worked with by default. TAccountSelectFrame lists the accounts
 * in AccountContainer's order, checked by each account's Selected(), and maps checked rows back to
 * account ids by index. TSelectAccountWindow places the frame beside OK and Cancel. Its OkClick
 * needs at least one check, then applies the ids and ends with mrOk. g_window holds the one live
 * window: the constructor sets it, the destructor clears it, and WA_DeleteOnClose frees the window
 * when it closes, so ShowSelectAccountWindow can bring that window forward instead of opening
 * another.
 */
#include "orders/ui/SelectAccountWindow.h"

#include "core/ui/BorderLayout.h"
#include "core/ui/DialogFont.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "orders/AccountSelection.h"

#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The live window, or null; only the constructor and destructor change it.
TSelectAccountWindow* g_window = nullptr;

constexpr int SelectButtonWidth = 80;
constexpr int SelectButtonHeight = 25;

} // namespace

TAccountSelectFrame::TAccountSelectFrame(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Account_CheckListBox"));
    layout->addWidget(list_);
}

void TAccountSelectFrame::Fill() {
    // Cleared first, so a second Fill does not add the rows again; row i stands for account i.
    list_->clear();
    const auto& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i) {
        auto* item = new QListWidgetItem(ToQ(AccountSelectItemText(accounts.Items(i))), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(accounts.Items(i).Selected() ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<std::string> TAccountSelectFrame::SelectedIds() const {
    std::vector<std::string> ids;
    const auto& accounts = AccountContainer();
    // Rows are paired with accounts by index, and rows beyond the container's current count are
    // skipped.
    for (int i = 0; i < list_->count() && i < accounts.Count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            ids.push_back(accounts.Items(i).acct_id);
    return ids;
}

// Looks only at the list's check marks, not at the container.
bool TAccountSelectFrame::AnyChecked() const {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

TSelectAccountWindow::TSelectAccountWindow(QWidget* owner) : TLayoutDialog(owner) {
    setObjectName(QStringLiteral("SelectAccountWindow"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // WA_DeleteOnClose frees the window on close, and the destructor then clears g_window.
    setAttribute(Qt::WA_DeleteOnClose);
    g_window = this;
    setContentsMargins(5, 5, 5, 5);

    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("CPanel"));
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TAccountSelectFrame(centre);
    centreLayout->addWidget(frame_);
    centre->resize(220, 160);

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("LPanel"));
    // The flow layout stacks OK and Cancel in the right panel at equal widths, 5 pixels apart.
    auto* flow = new TflowLayout(this);
    flow->Host = right;
    flow->Gap = 5;
    flow->LineGap = 5;
    flow->EqualWidth = true;
    auto* ok = new TlayoutBitBtn(right);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new TlayoutBitBtn(right);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (auto* button : {ok, cancel}) {
        button->setMinimumWidth(SelectButtonWidth);
        button->resize(SelectButtonWidth, SelectButtonHeight);
        flow->AddControl(button);
    }
    // Sized to fit one button width and two button heights: 80 + 10 by 2 × 25 + 15, that is 90 by
    // 65.
    right->resize(SelectButtonWidth + 10, 2 * SelectButtonHeight + 15);
    connect(ok, &QPushButton::clicked, this, &TSelectAccountWindow::OkClick);
    // Cancel closes the window and leaves the accounts' marks as they were.
    connect(cancel, &QPushButton::clicked, this, &TLayoutDialog::reject);

    auto* border = new TborderLayout(this);
    border->Host = this;
    border->SetRegionControl(centre, TborderLayout::CentreRegion);
    border->SetRegionControl(right, TborderLayout::RightRegion);
    border->Region(TborderLayout::RightRegion)->SetLayout(flow);
    // Captions are set before FinishLayout lays the border out.
    Localize();
    FinishLayout(border);
}

TSelectAccountWindow::~TSelectAccountWindow() {
    if (g_window == this)
        g_window = nullptr;
}

void TSelectAccountWindow::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term("SelectAccountWindow.Caption", "Select accounts"));
    // findChild finds the buttons by the object names given in the constructor.
    findChild<TlayoutBitBtn*>(QStringLiteral("OKButton"))->SetCaption(Term("ButtonOK", "OK"));
    findChild<TlayoutBitBtn*>(QStringLiteral("CancelButton"))->SetCaption(Term("ButtonCancel", "Cancel"));
}

void TSelectAccountWindow::ShowError(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, ToQ(caption), ToQ(text), QMessageBox::Ok, this);
    box.exec();
}

void TSelectAccountWindow::OkClick() {
    // With nothing checked the error is shown and the window stays open for another try.
    if (!frame_->AnyChecked()) {
        ShowError(kNoAccountSelectedText, "Error");
        return;
    }
    // Hidden before the selection is applied; SetModalResult(mrOk) then ends the modal loop.
    hide();
    ApplyAccountSelection(frame_->SelectedIds());
    SetModalResult(mrOk);
}

TSelectAccountWindow* SelectAccountWindow() {
    return g_window;
}

void ShowSelectAccountWindow(QWidget* owner) {
    // A second call brings the existing window forward instead of creating one more.
    if (g_window) {
        g_window->show();
        g_window->raise();
        g_window->activateWindow();
        return;
    }
    auto* window = new TSelectAccountWindow(owner);
    // Filled before ShowModal, so the check marks show the current selection.
    window->Frame()->Fill();
    window->ShowModal();
}

} // namespace korvane

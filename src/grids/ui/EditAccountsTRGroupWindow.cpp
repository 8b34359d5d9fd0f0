/*
 * Builds and runs a modal dialog that edits an account's TR and Group text. The constructor lays
 * out three label and value rows above OK and Cancel. Execute makes a dialog on the stack, loads
 * the account into it and runs exec. OKBitBtnClick writes back into the account model only after
 * TR parses as a number and passes AmountFitsMinLotSize. The dialog reaches the account through a
 * raw pointer set by LoadAccount, so the account must outlive the run, and OK before LoadAccount
 * does nothing.
 */
#include "grids/ui/EditAccountsTRGroupWindow.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/MessageBox.h"
#include "core/NumberText.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane {

TEditAccountsTR_GRWin::TEditAccountsTR_GRWin(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("EditAccountsTR_GRWin"));
    // Row 0 shows the account number read-only in Account_Label, row 1 takes TR and row 2 takes
    // the group, each beside its caption label.
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(5);
    accountLabel_ = new QLabel(this);
    Account_Label = new QLabel(this);
    trLabel_ = new QLabel(this);
    TR_Edit = new QLineEdit(this);
    TR_Edit->setObjectName(QStringLiteral("TR_Edit"));
    groupLabel_ = new QLabel(this);
    Group_Edit = new QLineEdit(this);
    Group_Edit->setObjectName(QStringLiteral("Group_Edit"));
    grid->addWidget(accountLabel_, 0, 0);
    grid->addWidget(Account_Label, 0, 1);
    grid->addWidget(trLabel_, 1, 0);
    grid->addWidget(TR_Edit, 1, 1);
    grid->addWidget(groupLabel_, 2, 0);
    grid->addWidget(Group_Edit, 2, 1);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBitBtn = new QPushButton(this);
    // As the default button, OK is what Enter presses, so Enter also goes through the validation
    // below.
    OKBitBtn->setDefault(true);
    OKBitBtn->setMinimumWidth(50);
    CancelBitBtn = new QPushButton(this);
    CancelBitBtn->setMinimumWidth(50);
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(CancelBitBtn);
    outer->addLayout(buttons);
    // OK goes through OKBitBtnClick's checks; Cancel rejects at once and leaves the account
    // untouched.
    connect(OKBitBtn, &QPushButton::clicked, this, &TEditAccountsTR_GRWin::OKBitBtnClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Localize sets texts on every widget made above, so it has to run last here.
    Localize();
}

int TEditAccountsTR_GRWin::Execute(TAccountModel& account, QWidget* owner) {
    // The dialog lives only for this call; exec returns QDialog::Accepted only when OKBitBtnClick
    // reached accept.
    TEditAccountsTR_GRWin dialog(owner);
    dialog.LoadAccount(account);
    return dialog.exec();
}

void TEditAccountsTR_GRWin::LoadAccount(TAccountModel& account) {
    account_ = &account;
    Account_Label->setText(ToQ(account.acct_n));
    TR_Edit->setText(ToQ(account.TR));
    Group_Edit->setText(ToQ(account.Group));
}

void TEditAccountsTR_GRWin::Localize() {
    SetFontRecursive(this, "KOArial");
    const TDictionary& d = Dictionary();
    // The dictionary text doubles the ampersand, and the title shows it as one, e.g. "TR&&Group"
    // becomes "TR&Group".
    setWindowTitle(ToQ(d.GetText("EditAccountsTR_GRWin.Caption", "Edit accounts TR&&Group")).replace("&&", "&"));
    accountLabel_->setText(ToQ(d.GetText("EditAccountsTR_GRWin.AccountLabel", "Account")));
    trLabel_->setText(ToQ(d.GetText("EditAccountsTR_GRWin.TRLabel", "TR")));
    groupLabel_->setText(ToQ(d.GetText("EditAccountsTR_GRWin.GroupLabel", "Group")));
    OKBitBtn->setText(ToQ(d.GetText("ButtonOK", "OK")));
    CancelBitBtn->setText(ToQ(d.GetText("ButtonCancel", "Cancel")));
}

void TEditAccountsTR_GRWin::OKBitBtnClick() {
    // Without a loaded account OK does nothing and the dialog stays open.
    if (!account_)
        return;
    double tr = 0;
    // TR is trimmed before parsing, while the group below is stored exactly as typed.
    if (!TryParseFloat(FromQ(TR_Edit->text().trimmed()), tr) || !AmountFitsMinLotSize(*account_, tr)) {
        ShowMessageBox("DA value is not valid.", "Error", TMsgDlgType::mtError);
        return;
    }
    // TR goes back as the parsed number formatted with "0.#####", not as the typed text.
    account_->TR = FormatFloat("0.#####", tr);
    account_->Group = FromQ(Group_Edit->text());
    accept();
}

} // namespace korvane

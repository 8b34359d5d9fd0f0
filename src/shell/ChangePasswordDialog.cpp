#include "shell/ChangePasswordDialog.h"

#include "core/Dictionary.h"
#include "core/MessageBox.h"
#include "core/ui/DialogFont.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/QtText.h"
#include "server/TradingSession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace korvane {

namespace {

QLineEdit* Editor(const char* name, bool password) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(180);
    return edit;
}

QLabel* Label(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    return label;
}

} // namespace

TChangePasswordDialog::TChangePasswordDialog(QWidget* owner)
    : TLayoutDialog(owner), LoginLabel(Label("LoginLabel")), LoginEdit(Editor("LoginEdit", false)),
      OldPasswdLabel(Label("OldPasswdLabel")), OldPasswdEdit(Editor("OldPasswdEdit", true)),
      NewPasswdLabel(Label("NewPasswdLabel")), NewPasswdEdit(Editor("NewPasswdEdit", true)),
      ConfirmPasswdLabel(Label("ConfirmPasswdLabel")), ConfirmPasswdEdit(Editor("ConfirmPasswdEdit", true)),
      OKBitBtn(new QPushButton), CancelBitBtn(new QPushButton) {
    setObjectName("TChangePasswordDialog");
    LoginEdit->setReadOnly(true);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setDefault(true);
    CancelBitBtn->setObjectName("CancelBitBtn");
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(15, 15, 15, 15);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(15);
    const std::pair<QLabel*, QLineEdit*> rows[] = {{LoginLabel, LoginEdit},
                                                   {OldPasswdLabel, OldPasswdEdit},
                                                   {NewPasswdLabel, NewPasswdEdit},
                                                   {ConfirmPasswdLabel, ConfirmPasswdEdit}};
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(30);
    buttons->addStretch();
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(CancelBitBtn);
    buttons->addStretch();
    top->addLayout(buttons);
    Localize();
    ApplyDialogFont(this);
}

TChangePasswordDialog::~TChangePasswordDialog() {
    ClearEditors();
}

void TChangePasswordDialog::Localize() {
    const TDictionary& d = Dictionary();
    setWindowTitle(ToQ(d.GetText("TChangePasswordDialog.Caption", "Change password")));
    LoginLabel->setText(ToQ(d.GetText("TChangePasswordDialog.LoginLabel", "Login")));
    OldPasswdLabel->setText(ToQ(d.GetText("TChangePasswordDialog.OldPasswdLabel", "Old password")));
    NewPasswdLabel->setText(ToQ(d.GetText("TChangePasswordDialog.NewPasswdLabel", "New password")));
    ConfirmPasswdLabel->setText(
        ToQ(d.GetText("TChangePasswordDialog.ConfirmPasswdLabel", "Confirm password")));
    OKBitBtn->setText(ToQ(d.GetText("ButtonOk", "OK")));
    CancelBitBtn->setText(ToQ(d.GetText("ButtonCancel", "Cancel")));
}

void TChangePasswordDialog::showEvent(QShowEvent* event) {
    const TTradingSession* session = TradingSession();
    LoginEdit->setText(ToQ(session ? session->UserName() : std::string()));
    ClearEditors();
    oldPassword_.clear();
    newPassword_.clear();
    Localize();
    TLayoutDialog::showEvent(event);
    OldPasswdEdit->setFocus();
}

void TChangePasswordDialog::OkClicked() {
    if (NewPasswdEdit->text() != ConfirmPasswdEdit->text()) {
        ShowMessageBox(Dictionary().GetText("TChangePasswordDialog.PasswdNoEQMsg",
                                            "New password and confirm password not equal."),
                       "Error", TMsgDlgType::mtError);
        return;
    }
    oldPassword_ = FromQ(OldPasswdEdit->text());
    newPassword_ = FromQ(NewPasswdEdit->text());
    ClearEditors();
    SetModalResult(mrOk);
}

void TChangePasswordDialog::ClearEditors() {
    for (QLineEdit* edit : {OldPasswdEdit, NewPasswdEdit, ConfirmPasswdEdit})
        edit->clear();
}

std::string ChangePasswordReplyText(const TKOCommandResult& result) {
    if (result.Status == crsSucceeded && result.XmlParsed && !result.ServerError &&
        std::strcmp(result.Document.document_element().name(), "ok") == 0)
        return Dictionary().GetText("MessageUserPasswdChangeOk", "The password is replaced successfully.");
    return "An error has occurred. The system has failed to process your request.";
}

void ChangePassword(QWidget* owner) {
    TTradingSession* session = TradingSession();
    if (!session)
        return;
    TChangePasswordDialog dialog(owner);
    if (dialog.ShowModal() != mrOk)
        return;
    if (dialog.OldPassword() != session->Password()) {
        ShowMessageBox(Dictionary().GetText("LoginWmsgWrongPassword", "Incorrect password."), "Korvane",
                       TMsgDlgType::mtInformation);
        return;
    }
    session->SetChangePasswordHandler([](const TKOCommandResultPtr& result) {
        TInformationDialog::AddMessage(ChangePasswordReplyText(*result));
    });
    session->ChangePassword(dialog.NewPassword());
}

} // namespace korvane

#pragma once
#include "core/ui/LayoutDialog.h"
#include "server/CommandResult.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

// Asks a logged-in trader for the old password and the new one twice; OK refuses a new password
// that differs from its confirmation (case counts) and keeps the dialog open. The typed passwords
// are taken when OK closes it and the editors are emptied. Main thread.
class TChangePasswordDialog : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TChangePasswordDialog(QWidget* owner = nullptr);
    ~TChangePasswordDialog() override;

    void Localize();
    // What OK took; empty otherwise.
    const std::string& OldPassword() const { return oldPassword_; }
    const std::string& NewPassword() const { return newPassword_; }

    QLabel* LoginLabel;
    QLineEdit* LoginEdit;
    QLabel* OldPasswdLabel;
    QLineEdit* OldPasswdEdit;
    QLabel* NewPasswdLabel;
    QLineEdit* NewPasswdEdit;
    QLabel* ConfirmPasswdLabel;
    QLineEdit* ConfirmPasswdEdit;
    QPushButton* OKBitBtn;
    QPushButton* CancelBitBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClicked();
    void ClearEditors();

    std::string oldPassword_;
    std::string newPassword_;
};

// The navigator's Change Password command: the dialog for the session's login; a wrong old
// password shows "Incorrect password." and sends nothing; otherwise the session asks the server,
// and the information window tells how it went.
void ChangePassword(QWidget* owner = nullptr);

// The information window's text for the server's reply.
std::string ChangePasswordReplyText(const TKOCommandResult& result);

} // namespace korvane

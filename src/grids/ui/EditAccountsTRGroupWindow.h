#pragma once
#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class TAccountModel;

// The small modal dialog that edits an account's default trader amount (TR) and group. It only
// changes the account model; the caller stores the values and refreshes. Main thread.
class TEditAccountsTR_GRWin : public QDialog {
    Q_OBJECT
public:
    explicit TEditAccountsTR_GRWin(QWidget* owner = nullptr);

    // Runs the dialog for the account; QDialog::Accepted (1) when OK stored the values.
    static int Execute(TAccountModel& account, QWidget* owner);
    // Fills the controls from the account (ShowForAccount without the modal run).
    void LoadAccount(TAccountModel& account);
    void Localize();
    // Validates and stores; refuses a TR that is not a number or has more decimals than the
    // account's minimum lot size allows, with an error box, keeping the dialog open.
    void OKBitBtnClick();

    QLineEdit* TR_Edit = nullptr;
    QLineEdit* Group_Edit = nullptr;
    QLabel* Account_Label = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

private:
    TAccountModel* account_ = nullptr;
    QLabel* accountLabel_ = nullptr;
    QLabel* trLabel_ = nullptr;
    QLabel* groupLabel_ = nullptr;
};

} // namespace korvane

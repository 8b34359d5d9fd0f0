#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class TSignal;

// Asks for the editing password of an indicator (mode 0) or a trading system (mode 1) before it
// is edited or cloned. Main thread.
class TIndicatorPasswdInputDialog : public QDialog {
    Q_OBJECT
public:
    TIndicatorPasswdInputDialog(const std::string& definitionName, int mode, QWidget* owner);
    void Localize();

    QLabel* MessageLabel = nullptr;
    QLabel* IndicatorLabel = nullptr;
    QLabel* IndicatorNameLabel = nullptr;
    QLabel* PasswordLabel = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    int mode_;
};

// True when the user confirmed with OK and typed the definition's password exactly (letter case
// included); a wrong one says "Incorrect password!" in the error window, Cancel says nothing.
// Callers ask only for a definition that has a password.
bool ShowIndicatorPasswordDialog(const TSignal& definition, int mode, QWidget* owner = nullptr);

} // namespace korvane

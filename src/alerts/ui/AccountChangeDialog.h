#pragma once
#include "alerts/AccountChange.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvane {

// "Select Account": a restored trading system names an account that is gone; the trader picks
// another from every account of the container, or refuses (Cancel or the close box) and the
// system is not restored. Created, shown and freed by Execute; main thread.
class TAccountChangeDialog : public QDialog {
    Q_OBJECT
public:
    TAccountChangeDialog(const std::string& savedAccountNumber, const std::string& systemName,
                         QWidget* owner = nullptr);

    struct TResult {
        bool Accepted = false;
        std::string AccountId; // the acct_id of the selected account; empty when none is
    };
    static TResult Execute(const std::string& savedAccountNumber, const std::string& systemName);

    QLabel* HeaderlayoutLabel = nullptr;
    QLabel* MsgLabel = nullptr;
    QLabel* SAlayoutLabel = nullptr;
    QComboBox* SAComboBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButtonClick(int index);

    std::vector<QPushButton*> buttons_;
    int defaultButton_ = 0;
    int pressed_ = -1;
};

// The dialog as the trading-systems set asks for it.
class TAccountChangeAsk final : public IAccountChange {
public:
    std::optional<std::string> ChooseAccount(const std::string& savedAccountNumber,
                                             const std::string& systemName) override;
};

} // namespace korvane

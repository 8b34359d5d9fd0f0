#pragma once
#include "alerts/AlertFiring.h"
#include "alerts/PriceAlertList.h"
#include "alerts/ToolAlertLists.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvane {

// The "Price alert" window: one checked line for every alert that fired, of any kind, shown by
// the first one while it is hidden and staying on top, never modal. However it is closed, every
// checked line takes its alert out of its list (a tool's alert through RemoveAndNotify, so that
// the chart switches the tool off) and every unchecked one leaves it armed; then the lines go.
// Created once, hidden, by the composition step. Main thread.
class TPriceAlertDialog final : public QDialog, public IFiredAlertWindow {
public:
    TPriceAlertDialog(TalertList& prices, TFibAlertList& fibonacci, TDrawToolAlertList& tools,
                      QWidget* parent = nullptr);

    void AddFiredAlert(const std::string& line, TFiredAlert copy) override;
    void done(int result) override;

    QListWidget* AlertsCheckListBox() const { return list_; }
    QPushButton* OkBitBtn() const { return ok_; }

private:
    void FormClose();
    void Localize();
    void FitList();

    TalertList& prices_;
    TFibAlertList& fibonacci_;
    TDrawToolAlertList& tools_;
    QLabel* picture_;
    QListWidget* list_;
    QPushButton* ok_;
    std::vector<TFiredAlert> copies_; // one per line
};

} // namespace korvane

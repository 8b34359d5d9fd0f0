#pragma once
#include <QDialog>

#include <string>

class QListWidget;

namespace korvane {

// "Trading systems select": the names of the trading-system library's definitions in library
// order; OK with no selection keeps it open, a double click on a name presses OK. Main thread.
class TfmTradingSystemsSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmTradingSystemsSelect(QWidget* parent = nullptr);
    // The chosen definition's ID; empty without a selection.
    std::string ChosenId() const;

    QListWidget* ListBox = nullptr;

private:
    void OkClick();
};

// Shows the picker modally; its modal result (1 OK, 2 cancel) and the chosen definition's ID.
int ShowTradingSystemsSelect(std::string& definitionId, QWidget* owner = nullptr);

} // namespace korvane

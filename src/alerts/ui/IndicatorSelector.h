#pragma once
#include <QDialog>

#include <string>

class QComboBox;
class QListWidget;
class QTextEdit;

namespace korvane {

class TSignal;

// The selector of an indicator or trading system by category: all, frequently used (by use
// count), quick list, built-in or custom; with the chosen one's notes. "Add" answers 1, Cancel
// and Esc 2. The category stays chosen from one show to the next. Main thread.
class TIndicatorSelectorForm : public QDialog {
public:
    // True: the indicator library, false: the trading systems.
    explicit TIndicatorSelectorForm(bool indicators);

    void FillList();
    // Null until one is chosen.
    const TSignal* Chosen() const { return chosen_; }

    QComboBox* CategoryComboBox;
    QListWidget* lbList;
    QTextEdit* NotesMemo;

private:
    void ListClicked();

    bool indicators_;
    const TSignal* chosen_ = nullptr;
};

// Shows the selector; on 1 `id` is the chosen definition's ID (empty when none was chosen).
int ShowIndicatorSelector(bool indicators, std::string& id);

} // namespace korvane

#pragma once
#include <QDialog>

class QListWidget;

namespace korvane {

class TSignalList;

// "Indicators quick list" (mode 0) or "Trading systems quick list" (mode 1): the library's
// definitions outside the quick list at the left, those in it at the right, moved with ">>",
// ">", "<" and "<<". OK (1) gives the flag to the definitions that moved and saves only those;
// "Close" (2) changes nothing. Main thread.
class TIndicatorsQuickListForm : public QDialog {
public:
    explicit TIndicatorsQuickListForm(int mode);

    void accept() override;

    QListWidget* LeftListBox;
    QListWidget* RightListBox;

private:
    void Fill();
    void Move(QListWidget& from, QListWidget& to, bool all);

    TSignalList* library_;
};

int ShowIndicatorsQuickList(int mode);

} // namespace korvane

#pragma once
#include <QDialog>

#include <vector>

class QListWidget;

namespace korvane {

class TInstrumentModel;

// The "Spreadsheet options" dialog: the trader ticks the instruments the quotes spreadsheet
// shows and orders them. It cannot be left with nothing ticked. Main thread only.
class TSpreadsheetOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSpreadsheetOptionsDialog(QWidget* parent = nullptr);
    // Lists every instrument of the order, ticking the visible ones; on OK both lists are
    // rebuilt from the dialog (visible: the ticked ones in dialog order) and the answer is true.
    bool Execute(std::vector<TInstrumentModel*>& visible, std::vector<TInstrumentModel*>& order);
    void LocalizeCaptions();

    void MoveUpButtonClick() { Move(-1); }
    void MoveDownButtonClick() { Move(1); }
    void btnSelectAllClick();
    void btnInvertSelectionClick();
    void done(int result) override;

private:
    void Move(int step);
    QListWidget* CheckListBox_;
};

// Runs the dialog over the two lists (changed in place); true when the trader pressed OK.
bool ChooseInstruments(std::vector<TInstrumentModel*>& visible, std::vector<TInstrumentModel*>& order,
                       QWidget* parent = nullptr);

} // namespace korvane

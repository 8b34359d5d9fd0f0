#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class TAdvListBox;
class TColorButton;
class THRlist;

// The horizontal levels of an indicator: the list of levels ("+70.0000") with New, Delete,
// Move Up and Move Down, and the value, colour, width and pen style of the one selected. Edits
// the list it is given in place, keeping the list box and the levels in the same order; a
// change of selection first writes the selected level back and is refused when that fails.
// Main thread.
class THorLFrame : public QWidget {
    Q_OBJECT
public:
    explicit THorLFrame(QWidget* owner);

    void SetLevels(THRlist* levels);
    // Writes the selected level back; false, with its message, for a missing width or a value
    // that is no number.
    bool CommitCurrent();
    void Localize();

    void NewButtonClick();
    void DeleteButtonClick();
    void MoveUpButtonClick();
    void MoveDownButtonClick();

    TAdvListBox* ExpertsListBox = nullptr;
    QLineEdit* valueEdit = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PsComboBox = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;

private:
    void ClearControls();
    void ShowLevel(int index);
    bool SaveLevel(int index);
    // The value alone, on leaving the edit or on Enter; the list text follows it.
    void CommitValue();
    bool ParseValue(double& value);
    void UpdatePenStyleState();
    void SetControlsEnabled(bool enabled);
    void Move(int by);
    void Refuse(const QString& text);

    THRlist* levels_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* styleLabel_ = nullptr;
};

} // namespace korvane

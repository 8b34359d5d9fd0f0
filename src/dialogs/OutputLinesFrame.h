#pragma once
#include <QWidget>

class QComboBox;
class QLabel;

namespace korvane {

class TAdvListBox;
class TColorButton;
class TsignalPointDescriptorList;

// The look of an indicator's output lines: the list of outputs, and the colour, width and pen
// style of the one selected. Edits the list it is given in place; a change of selection first
// writes the selected output back and is refused when that fails. Main thread.
class TOutLPFrame : public QWidget {
    Q_OBJECT
public:
    explicit TOutLPFrame(QWidget* owner);

    // Lists the outputs (null: none) and shows the first.
    void SetOutputs(TsignalPointDescriptorList* outputs);
    // Writes the selected output back; false (with the width message) when no width is chosen.
    bool CommitCurrent();
    void Localize();

    TAdvListBox* ExpertsListBox = nullptr;
    TColorButton* ColorBox = nullptr;
    QComboBox* WidthsComboBoxEx = nullptr;
    QComboBox* PsComboBox = nullptr;

private:
    void ShowOutput(int index);
    // Colour and pen style are written even when the width is refused.
    bool SaveOutput(int index);
    void SetControlsEnabled(bool enabled);
    void WidthChosen();

    TsignalPointDescriptorList* outputs_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* styleLabel_ = nullptr;
};

} // namespace korvane

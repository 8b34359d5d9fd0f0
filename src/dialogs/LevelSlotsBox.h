#pragma once
#include <QGroupBox>

#include <array>

class QCheckBox;
class QLineEdit;

namespace korvane {

struct TFibLevelTable;

// The sixteen level slots of the Fibonacci-like tools: a group box with, in four rows of four,
// a check box without caption ("chbxPercent<n>") and a percent edit ("edPercent<n>") per slot.
// An unchecked slot's edit is empty and disabled; checking it enables the edit. Main thread.
class TLevelSlotsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TLevelSlotsBox(QWidget* parent = nullptr);

    // A checked slot shows its percent; an unchecked one an empty, disabled edit.
    void Load(const TFibLevelTable& levels);
    // The first checked slot whose text is no number: that edit takes the focus, a warning with
    // the message is shown and false answered.
    bool Validate(const QString& message);
    // Checked flags, and the percent of each checked slot (an unchecked slot keeps its own);
    // run after Validate.
    void Store(TFibLevelTable& levels) const;
    double Percent(int slot) const;

    std::array<QCheckBox*, 16> Checks{};
    std::array<QLineEdit*, 16> Edits{};

private:
    void CheckClicked(int slot);
};

} // namespace korvane

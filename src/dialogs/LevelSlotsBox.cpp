/*
 * Builds the level-slot group box: one check box and percent edit pair for each of
 * TFibLevelTable::Count slots, laid out in a grid. Load copies a level table into the controls.
 * Validate stops at the first checked slot whose text is no number. Store writes the checked flags
 * and percents back. CheckClicked keeps each edit's enabled state and text in step with its check
 * box.
 */
#include "dialogs/LevelSlotsBox.h"

#include "chart/FibonacciArcFan.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ui/QtText.h"
#include "core/ui/SelfSizingControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace korvane {

namespace {

constexpr int SlotsPerRow = 4;
constexpr int EditWidth = 50;

// Trims the text and converts it with FloatTextWithPoint before parsing; the result is whether it
// parsed.
bool ParsePercent(const QLineEdit* edit, double& value) {
    return TryParseFloat(FloatTextWithPoint(edit->text().trimmed().toStdString()), value);
}

} // namespace

TLevelSlotsBox::TLevelSlotsBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("LinePercentageGBox"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int n = 0; n < TFibLevelTable::Count; ++n) {
        auto* check = new TlayoutCheckBox(this);
        check->setObjectName(QStringLiteral("chbxPercent%1").arg(n));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edPercent%1").arg(n));
        edit->setFixedWidth(EditWidth);
        // Slot n goes to row n / 4, with its check box in column 2 × (n % 4) and its edit just
        // right of it; slot 5 lands in row 1, columns 2 and 3.
        grid->addWidget(check, n / SlotsPerRow, 2 * (n % SlotsPerRow));
        grid->addWidget(edit, n / SlotsPerRow, 2 * (n % SlotsPerRow) + 1);
        Checks[size_t(n)] = check;
        Edits[size_t(n)] = edit;
        // clicked fires only on user clicks and not on setChecked, so Load sets each edit's state
        // itself.
        connect(check, &QCheckBox::clicked, this, [this, n] { CheckClicked(n); });
    }
    adjustSize();
}

void TLevelSlotsBox::Load(const TFibLevelTable& levels) {
    for (int n = 0; n < TFibLevelTable::Count; ++n) {
        Checks[size_t(n)]->setChecked(levels.Checked[size_t(n)]);
        Edits[size_t(n)]->setText(levels.Checked[size_t(n)] ? ToQ(FloatToStr(levels.Percent[size_t(n)]))
                                                            : QString());
        Edits[size_t(n)]->setEnabled(levels.Checked[size_t(n)]);
    }
}

void TLevelSlotsBox::CheckClicked(int slot) {
    QLineEdit* edit = Edits[size_t(slot)];
    const bool on = Checks[size_t(slot)]->isChecked();
    // Unchecking discards the typed percent; checking again starts from an empty edit.
    if (!on)
        edit->clear();
    edit->setEnabled(on);
}

bool TLevelSlotsBox::Validate(const QString& message) {
    double value = 0;
    for (int n = 0; n < TFibLevelTable::Count; ++n) {
        // Unchecked slots are never validated; the first checked slot that fails ends the loop.
        if (!Checks[size_t(n)]->isChecked() || ParsePercent(Edits[size_t(n)], value))
            continue;
        Edits[size_t(n)]->setFocus();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Korvane"), message, QMessageBox::Ok, window());
        box.exec();
        return false;
    }
    return true;
}

double TLevelSlotsBox::Percent(int slot) const {
    double value = 0;
    // The value starts at 0 and is returned whatever the parse answers, so this is meant to run
    // after Validate.
    ParsePercent(Edits[size_t(slot)], value);
    return value;
}

void TLevelSlotsBox::Store(TFibLevelTable& levels) const {
    for (int n = 0; n < TFibLevelTable::Count; ++n) {
        levels.Checked[size_t(n)] = Checks[size_t(n)]->isChecked();
        if (levels.Checked[size_t(n)])
            levels.Percent[size_t(n)] = Percent(n);
    }
}

} // namespace korvane

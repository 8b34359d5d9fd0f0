/*
 * Editing panel for a list of horizontal levels, each with a value, colour, pen width and pen
 * style. The list box shows one caption per level, and the controls beside it show the selected
 * level. Edits are written back into the level when the selection is about to move and before New
 * or a move. The value alone is also written when its field finishes editing. A refused write (bad
 * width or value) keeps the selection where it is. The frame changes the list given to SetLevels
 * in place, adding, removing and swapping entries in step with the list box rows.
 */
#include "alerts/ui/LevelsFrame.h"

#include "alerts/ui/LineLookControls.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/NumberText.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "script/SignalOutputs.h"
#include "settings/ui/OptionCombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

THorLFrame::THorLFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("HorLFrame"));
    ExpertsListBox = new TAdvListBox(this);
    ExpertsListBox->setObjectName(QStringLiteral("ExpertsListBox"));
    ExpertsListBox->setMinimumWidth(120);
    valueEdit = new QLineEdit;
    valueEdit->setObjectName(QStringLiteral("valueEdit"));
    valueEdit->setMaximumWidth(100);
    ColorBox = NewColorBox("ColorBox");
    ColorBox->setMaximumSize(100, 22);
    WidthsComboBoxEx = NewWidthsList();
    PsComboBox = new QComboBox;
    PsComboBox->setObjectName(QStringLiteral("PsComboBox"));
    // Fills the pen style choices, passing false as the second argument.
    FillPenStyleCombo(PsComboBox, false);
    valueLabel_ = new QLabel;
    colorLabel_ = new QLabel;
    widthLabel_ = new QLabel;
    styleLabel_ = new QLabel;
    NewButton = NewDialogButton(this, "NewButton");
    DeleteButton = NewDialogButton(this, "DeleteButton");
    MoveUpButton = NewDialogButton(this, "MoveUpButton");
    MoveDownButton = NewDialogButton(this, "MoveDownButton");
    // Cleared before layout so the controls start from the same defaults as an empty list.
    ClearControls();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    const std::pair<QLabel*, QWidget*> rows[] = {{valueLabel_, valueEdit},
                                                 {colorLabel_, ColorBox},
                                                 {widthLabel_, WidthsComboBoxEx},
                                                 {styleLabel_, PsComboBox}};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    // Extra height goes below the four control rows, keeping them at the top.
    grid->setRowStretch(4, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : {NewButton, DeleteButton, MoveUpButton, MoveDownButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);
    row->addWidget(ExpertsListBox);
    row->addLayout(grid);
    row->addStretch(1);
    row->addLayout(buttons);

    // Runs before the list box selection changes; a failed commit sets canChange false, so the
    // user stays on the level with the bad input.
    ExpertsListBox->onBeforeSellChanged = [this](TAdvListBox*, bool& canChange) {
        canChange = CommitCurrent();
    };
    connect(ExpertsListBox, &QListWidget::currentRowChanged, this, [this](int row) { ShowLevel(row); });
    // Picking a width may lock or unlock the style choice.
    connect(WidthsComboBoxEx, &QComboBox::activated, this, [this] { UpdatePenStyleState(); });
    // Lets the caption in the list follow a value edit without waiting for a selection change.
    connect(valueEdit, &QLineEdit::editingFinished, this, [this] { CommitValue(); });
    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { MoveUpButtonClick(); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { MoveDownButtonClick(); });
    SetControlsEnabled(false);
    Localize();
}

void THorLFrame::SetLevels(THRlist* levels) {
    levels_ = levels;
    ExpertsListBox->clear();
    // A null list counts as empty: the controls are cleared and disabled.
    const int count = levels ? levels->Count() : 0;
    for (int i = 0; i < count; ++i)
        ExpertsListBox->addItem(ToQ(HorizontalLevelCaption(levels->GetItem(i))));
    SetControlsEnabled(count > 0);
    // Selecting row 0 shows the first level through the currentRowChanged connection.
    if (count > 0)
        ExpertsListBox->setCurrentRow(0);
    else
        ClearControls();
}

void THorLFrame::ClearControls() {
    valueEdit->clear();
    ColorBox->SetColor(Qt::black);
    WidthsComboBoxEx->setCurrentIndex(0);
    PsComboBox->setCurrentIndex(0);
}

void THorLFrame::ShowLevel(int index) {
    // Controls are reset first, so an invalid index leaves them at their defaults rather than
    // showing a previous level.
    ClearControls();
    if (!levels_ || index < 0 || index >= levels_->Count())
        return;
    const ThorizontalLevel& level = levels_->GetItem(index);
    valueEdit->setText(ToQ(HorizontalLevelCaption(level)));
    ColorBox->SetColor(ToQColor(level.Color));
    SelectWidth(*WidthsComboBoxEx, level.PenWidth);
    // A stored style outside the combo's range leaves no style selected; SaveLevel then stores
    // style 0.
    PsComboBox->setCurrentIndex(level.PenStyle >= 0 && level.PenStyle < PsComboBox->count() ? level.PenStyle
                                                                                            : -1);
    UpdatePenStyleState();
}

void THorLFrame::Refuse(const QString& text) {
    // The message box takes the top-level window's title and is modal to this frame.
    QMessageBox box(QMessageBox::Warning, window()->windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

bool THorLFrame::ParseValue(double& value) {
    // Leading and trailing spaces are trimmed before parsing, so " 1.5 " is accepted.
    if (TryParseFloat(FromQ(valueEdit->text().trimmed()), value))
        return true;
    Refuse(Term(90043, "Pleas enter valid float value"));
    return false;
}

bool THorLFrame::SaveLevel(int index) {
    // Precondition: levels_ is set and index is valid; CommitCurrent checks both before calling.
    ThorizontalLevel& level = levels_->GetItem(index);
    level.Color = FromQColor(ColorBox->Color());
    // Colour and style are written before the width and value are checked, so they stay in the
    // level even when a later check refuses.
    level.PenStyle = std::max(PsComboBox->currentIndex(), 0);
    if (WidthsComboBoxEx->currentIndex() < 0) {
        Refuse(Term("badLineWidthError", "Line width mast be in 0..10"));
        return false;
    }
    // The combo index is zero-based while pen widths start at 1: index 0 stores width 1, index 2
    // stores width 3.
    level.PenWidth = WidthsComboBoxEx->currentIndex() + 1;
    double value = 0;
    if (!ParseValue(value))
        return false;
    level.Value = value;
    return true;
}

bool THorLFrame::CommitCurrent() {
    const int index = ExpertsListBox->currentRow();
    // With no list or no selected level there is nothing to save, and the change is allowed.
    if (!levels_ || index < 0 || index >= levels_->Count())
        return true;
    return SaveLevel(index);
}

void THorLFrame::CommitValue() {
    const int index = ExpertsListBox->currentRow();
    // Unmodified text is skipped, so leaving the field without typing neither parses nor changes
    // the level.
    if (!levels_ || index < 0 || index >= levels_->Count() || !valueEdit->isModified())
        return;
    double value = 0;
    if (!ParseValue(value))
        return;
    // The modified flag is cleared only after a successful parse, so a refused value is checked
    // again on the next commit.
    valueEdit->setModified(false);
    ThorizontalLevel& level = levels_->GetItem(index);
    level.Value = value;
    // Only the value feeds the caption, so only this row's text is refreshed.
    ExpertsListBox->item(index)->setText(ToQ(HorizontalLevelCaption(level)));
}

void THorLFrame::UpdatePenStyleState() {
    // Only a one-pixel line can be dashed.
    if (WidthsComboBoxEx->currentIndex() + 1 > 1) {
        PsComboBox->setCurrentIndex(0);
        PsComboBox->setEnabled(false);
    } else {
        // Follows the value field, so the style stays disabled while the whole frame is disabled.
        PsComboBox->setEnabled(valueEdit->isEnabled());
    }
}

void THorLFrame::SetControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{valueEdit, ColorBox, WidthsComboBoxEx, PsComboBox})
        w->setEnabled(enabled);
    if (enabled)
        UpdatePenStyleState();
}

void THorLFrame::NewButtonClick() {
    // A refused commit cancels New, so the bad input stays on screen.
    if (!levels_ || !CommitCurrent())
        return;
    ClearControls();
    // The new level is appended with its default members and shown through ClearControls and
    // ShowLevel.
    ThorizontalLevel& level = levels_->Add(std::make_unique<ThorizontalLevel>());
    ExpertsListBox->addItem(ToQ(HorizontalLevelCaption(level)));
    SetControlsEnabled(true);
    ExpertsListBox->setCurrentRow(levels_->Count() - 1);
    ShowLevel(levels_->Count() - 1);
}

void THorLFrame::DeleteButtonClick() {
    const int index = ExpertsListBox->currentRow();
    if (!levels_ || index < 0 || index >= levels_->Count())
        return;
    auto level = levels_->Take(index);
    {
        // The list box's signals are blocked while its rows change, so ShowLevel does not run
        // against rows out of step with the levels; the new current level is shown explicitly
        // below.
        const QSignalBlocker quiet(ExpertsListBox);
        delete ExpertsListBox->takeItem(index);
        // The next level takes the removed one's row, or the last row when the last was removed.
        // Deleting row 2 of 3 selects row 1; deleting the only level gives -1 and no selection.
        ExpertsListBox->setCurrentRow(std::min(index, levels_->Count() - 1));
    }
    if (levels_->Count() == 0) {
        ClearControls();
        SetControlsEnabled(false);
    } else {
        ShowLevel(ExpertsListBox->currentRow());
    }
}

void THorLFrame::Move(int by) {
    // The current edits are saved first, so the swap moves each level with its latest values.
    if (!levels_ || !CommitCurrent())
        return;
    const int index = ExpertsListBox->currentRow();
    const int to = index + by;
    // Example: moving row 0 up gives to = -1 and nothing happens; the same holds for the last row
    // moving down.
    if (index < 0 || index >= levels_->Count() || to < 0 || to >= levels_->Count())
        return;
    levels_->Exchange(index, to);
    const QSignalBlocker quiet(ExpertsListBox);
    // Both swapped rows take their captions from the levels now at those positions.
    for (int i : {index, to})
        ExpertsListBox->item(i)->setText(ToQ(HorizontalLevelCaption(levels_->GetItem(i))));
    ExpertsListBox->setCurrentRow(to);
    ShowLevel(to);
}

void THorLFrame::MoveUpButtonClick() {
    Move(-1);
}

void THorLFrame::MoveDownButtonClick() {
    Move(1);
}

void THorLFrame::Localize() {
    ApplyDialogFont(this);
    valueLabel_->setText(Term(90133, "value"));
    colorLabel_->setText(Term(90134, "color"));
    widthLabel_->setText(Term(90135, "width"));
    styleLabel_->setText(Term(90136, "style"));
    NewButton->setText(Term(90137, "New"));
    DeleteButton->setText(Term(90138, "Delete"));
    MoveUpButton->setText(Term(90140, "Move Up"));
    MoveDownButton->setText(Term(90141, "Move Down"));
    // The colour box's custom-colour entry gets its localized caption.
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
}

} // namespace korvane

/*
 * Lets the user set the colour, width and pen style of each output line in a descriptor list given
 * to SetOutputs, and writes the edits into that list in place. Picking a row in the list box runs
 * ShowOutput, which loads that descriptor into the three controls. Before the selection moves, the
 * list box's hook calls CommitCurrent, which saves the current row through SaveOutput and can
 * refuse the move. Widths are stored one above the width combo's index. The controls stay disabled
 * until a non-empty list is set.
 */
#include "dialogs/OutputLinesFrame.h"

#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "alerts/ui/LineLookControls.h"
#include "gridbase/GridFonts.h"
#include "script/SignalOutputs.h"
#include "settings/ui/OptionCombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>

namespace korvane {

TOutLPFrame::TOutLPFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("OutLPFrame"));
    ExpertsListBox = new TAdvListBox(this);
    ExpertsListBox->setObjectName(QStringLiteral("ExpertsListBox"));
    ExpertsListBox->setMinimumWidth(140);
    ColorBox = NewColorBox("ColorBox");
    ColorBox->setMaximumSize(100, 22);
    WidthsComboBoxEx = NewWidthsList();
    // Index 0 is selected up front, so a width and a style are already chosen before any output is
    // shown.
    WidthsComboBoxEx->setCurrentIndex(0);
    PsComboBox = new QComboBox;
    PsComboBox->setObjectName(QStringLiteral("PsComboBox"));
    FillPenStyleCombo(PsComboBox, true);
    PsComboBox->setCurrentIndex(0);
    colorLabel_ = new QLabel;
    widthLabel_ = new QLabel;
    styleLabel_ = new QLabel;

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {colorLabel_, ColorBox}, {widthLabel_, WidthsComboBoxEx}, {styleLabel_, PsComboBox}};
    // Each label goes in column 0 and its control in column 1. The stretch on row 3 keeps the
    // three rows packed at the top.
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setRowStretch(3, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);
    row->addWidget(ExpertsListBox);
    row->addLayout(grid);
    row->addStretch(1);

    // The list box's answer to whether its selection may change is CommitCurrent's result. A
    // refused width therefore keeps the user on the output being edited, and nothing is lost.
    ExpertsListBox->onBeforeSellChanged = [this](TAdvListBox*, bool& canChange) { canChange = CommitCurrent(); };
    connect(ExpertsListBox, &QListWidget::currentRowChanged, this, [this](int row) { ShowOutput(row); });
    // activated fires only on a user choice, so the setCurrentIndex calls in ShowOutput do not
    // reset the pen style.
    connect(WidthsComboBoxEx, &QComboBox::activated, this, [this] { WidthChosen(); });
    SetControlsEnabled(false);
    Localize();
}

// Only the pointer is stored, so edits land in the caller's list, which must outlive this use.
// Each entry shows its DisplayName, or its VarName when DisplayName is empty.
void TOutLPFrame::SetOutputs(TsignalPointDescriptorList* outputs) {
    outputs_ = outputs;
    ExpertsListBox->clear();
    const int count = outputs ? outputs->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TsignalPointDescriptor& output = outputs->GetItem(i);
        ExpertsListBox->addItem(ToQ(output.DisplayName.empty() ? output.VarName : output.DisplayName));
    }
    SetControlsEnabled(count > 0);
    // Setting row 0 emits currentRowChanged, which shows the first output through ShowOutput.
    if (count > 0)
        ExpertsListBox->setCurrentRow(0);
}

void TOutLPFrame::ShowOutput(int index) {
    // Black and width index 0 are set first, so a null list or an out-of-range index leaves
    // neutral values in the controls.
    ColorBox->SetColor(Qt::black);
    WidthsComboBoxEx->setCurrentIndex(0);
    if (!outputs_ || index < 0 || index >= outputs_->Count())
        return;
    const TsignalPointDescriptor& output = outputs_->GetItem(index);
    ColorBox->SetColor(ToQColor(output.Color));
    SelectWidth(*WidthsComboBoxEx, output.Width);
    // The style list is rebuilt for this width before the stored style is selected, because the
    // list offered depends on the width.
    FillPenStyleComboForWidth(PsComboBox, true, output.Width);
    SelectComboPenStyle(PsComboBox, output.Style);
}

bool TOutLPFrame::SaveOutput(int index) {
    // No bounds check is made here; CommitCurrent is the caller that checks outputs_ and the index
    // first.
    TsignalPointDescriptor& output = outputs_->GetItem(index);
    output.Color = FromQColor(ColorBox->Color());
    output.Style = GetComboPenStyle(PsComboBox);
    if (WidthsComboBoxEx->currentIndex() < 0) {
        QMessageBox box(QMessageBox::Warning, window()->windowTitle(),
                        Term("badLineWidthError", "Line width mast be in 0..10"), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    // For example, combo index 0 stores width 1 and index 9 stores width 10.
    output.Width = WidthsComboBoxEx->currentIndex() + 1;
    return true;
}

bool TOutLPFrame::CommitCurrent() {
    const int index = ExpertsListBox->currentRow();
    // No list or no selected row counts as success, so the selection is free to move.
    if (!outputs_ || index < 0 || index >= outputs_->Count())
        return true;
    return SaveOutput(index);
}

void TOutLPFrame::WidthChosen() {
    // The styles offered follow the newly chosen width, and the style goes back to the first entry
    // of the rebuilt list.
    FillPenStyleComboForWidth(PsComboBox, true, WidthsComboBoxEx->currentIndex() + 1);
    SelectComboPenStyle(PsComboBox, 0);
}

void TOutLPFrame::SetControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ColorBox, WidthsComboBoxEx, PsComboBox})
        w->setEnabled(enabled);
}

void TOutLPFrame::Localize() {
    ApplyDialogFont(this);
    colorLabel_->setText(Term(90134, "color"));
    widthLabel_->setText(Term(90135, "width"));
    styleLabel_->setText(Term(90136, "style"));
    ColorBox->SetOtherCaption(Term("OtherBtnCaption", "Other"));
}

} // namespace korvane

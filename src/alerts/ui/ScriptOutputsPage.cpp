/*
 * Builds the script editor's output tab into the frame's named fields and keeps the definition's
 * output list and the list box in step, index for index. In indicator mode the selected output's
 * look is shown in the detail controls, and it is written back before the selection moves and
 * before New or a move; the list's before-change hook refuses a row change when that write is
 * refused. In trading-system mode the detail controls are not stored. There, New, Edit and a
 * double-click open the point-properties dialog instead. Every change that alters the definition
 * ends in MarkModified.
 */
#include "alerts/ui/ScriptOutputsPage.h"

#include "alerts/TradingSystemOutputs.h"
#include "alerts/ui/LineLookControls.h"
#include "alerts/ui/OkCancelButtons.h"
#include "alerts/ui/ScriptEditorFrame.h"
#include "alerts/ui/ScriptEditorLayout.h"
#include "alerts/ui/TradingSystemProperties.h"
#include "core/ui/AdvListBox.h"
#include "core/ui/ColorButton.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/NamedWidget.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "script/ScriptValidator.h"
#include "script/Signal.h"
#include "settings/ui/OptionCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace korvane {

// Creates the controls, lays them out as list, details and a button column, and wires them. The
// controls are stored in the frame's fields, so the later methods reach them only through frame_.
QWidget* TScriptOutputsPage::BuildOutputPage() {
    auto* page = Named(new QWidget, "calcTabSheet");
    frame_.ExpertsListBox = Named(new TAdvListBox, "ExpertsListBox");
    frame_.ExpertsListBox->setMinimumWidth(150);
    frame_.NewButton = NewDialogButton(page, "NewButton");
    frame_.EditButton = NewDialogButton(page, "EditButton");
    frame_.DeleteButton = NewDialogButton(page, "DeleteButton");
    frame_.outMoveUpButton = NewDialogButton(page, "outMoveUpButton");
    frame_.outMoveDownButton = NewDialogButton(page, "outMoveDownButton");
    frame_.outNedit = Named(new QLineEdit, "outNedit");
    frame_.OutDNEdit = Named(new QLineEdit, "OutDNEdit");
    frame_.ColorBox = NewColorBox("ColorBox");
    frame_.WidthsComboBoxEx = NewWidthsList();
    frame_.PsComboBox = Named(new QComboBox, "PsComboBox");
    frame_.HideInInspectCheckBox = Named(new QCheckBox, "HideInInspectCheckBox");

    frame_.outputDetails_ = Named(new QWidget, "OutputDetails");
    auto* grid = NewDetailGrid();
    grid->setContentsMargins(0, 0, 0, 0);
    AddDetailRows(*grid, {{frame_.Label("outNLabel"), frame_.outNedit},
                          {frame_.Label("OutDNLabelLabel"), frame_.OutDNEdit},
                          {frame_.Label("linecolorLabel"), frame_.ColorBox},
                          {frame_.Label("lineWidthLabel"), frame_.WidthsComboBoxEx},
                          {frame_.Label("lineStyleLabel"), frame_.PsComboBox},
                          {frame_.Label("HideInInspectLabel"), frame_.HideInInspectCheckBox}});
    frame_.outputDetails_->setLayout(grid);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(5, 5, 5, 5);
    row->addWidget(frame_.ExpertsListBox);
    row->addWidget(frame_.outputDetails_, 1);
    row->addLayout(ButtonColumn({frame_.NewButton, frame_.EditButton, frame_.DeleteButton,
                                 frame_.outMoveUpButton, frame_.outMoveDownButton}));

    // A trading system always lets the row change. An indicator must first store the shown output,
    // so a refused name, width or duplicate keeps the selection on the output being edited.
    frame_.ExpertsListBox->onBeforeSellChanged = [this](TAdvListBox*, bool& canChange) {
        canChange = frame_.tradingSystem_ || StoreSelectedOutput();
    };
    // Only indicators fill the detail controls from the new row; a trading system's outputs are
    // shown only in the dialog.
    QObject::connect(frame_.ExpertsListBox, &QListWidget::currentRowChanged, &frame_, [this] {
        if (!frame_.tradingSystem_)
            if (TsignalPointDescriptor* o = SelectedOutput())
                ShowOutput(*o);
    });
    // Combo index 0 stands for width 1, so index 2 refills the style list for width 3; the style
    // is reset because the old one may not exist for the new width.
    QObject::connect(frame_.WidthsComboBoxEx, &QComboBox::activated, &frame_, [this](int index) {
        FillPenStyleComboForWidth(frame_.PsComboBox, true, index + 1);
        frame_.PsComboBox->setCurrentIndex(0);
    });
    QObject::connect(frame_.NewButton, &QPushButton::clicked, &frame_, [this] { NewButtonClick(); });
    QObject::connect(frame_.EditButton, &QPushButton::clicked, &frame_, [this] { EditButtonClick(); });
    // A double-click edits only in trading-system mode, where the dialog is the only editor.
    QObject::connect(frame_.ExpertsListBox, &QListWidget::itemDoubleClicked, &frame_, [this] {
        if (frame_.tradingSystem_)
            EditButtonClick();
    });
    QObject::connect(frame_.DeleteButton, &QPushButton::clicked, &frame_, [this] { DeleteButtonClick(); });
    QObject::connect(frame_.outMoveUpButton, &QPushButton::clicked, &frame_, [this] { MoveOutput(-1); });
    QObject::connect(frame_.outMoveDownButton, &QPushButton::clicked, &frame_, [this] { MoveOutput(1); });
    // Storing the name when editing ends lets the list row follow the typed name before any other
    // field is stored.
    QObject::connect(frame_.outNedit, &QLineEdit::editingFinished, &frame_, [this] { StoreOutputVarName(); });
    return page;
}

void TScriptOutputsPage::Localize() {
    frame_.NewButton->setText(Term(90020, "New"));
    frame_.DeleteButton->setText(Term(90022, "Delete"));
    frame_.EditButton->setText(Term("EditButton", "Edit"));
    frame_.outMoveUpButton->setText(Term(90140, "Move Up"));
    frame_.outMoveDownButton->setText(Term(90141, "Move Down"));
    // The %varname% placeholder is replaced by the typed name in ApplyOutput.
    duplicateOutput_ = Term(90030, "Output variable %varname% alredy exist");
    badLineWidth_ = Term("badLineWidthError", "Line width mast be in 0..10");
}

// The row is checked against the definition's count rather than the list's, so a list ahead of the
// definition yields null rather than a bad index.
TsignalPointDescriptor* TScriptOutputsPage::SelectedOutput() const {
    const int index = frame_.ExpertsListBox->currentRow();
    if (!frame_.definition_ || index < 0 || index >= frame_.definition_->GetOutputCount())
        return nullptr;
    return &frame_.definition_->GetOutput(index);
}

// Resets to black, width index 0 (width 1) and the first style.
void TScriptOutputsPage::ClearOutputControls() {
    frame_.outNedit->clear();
    frame_.OutDNEdit->clear();
    frame_.ColorBox->SetColor(Qt::black);
    frame_.WidthsComboBoxEx->setCurrentIndex(0);
    frame_.PsComboBox->setCurrentIndex(0);
    frame_.HideInInspectCheckBox->setChecked(false);
}

void TScriptOutputsPage::SetOutputControlsEnabled(bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(frame_.outNedit), static_cast<QWidget*>(frame_.OutDNEdit),
          static_cast<QWidget*>(frame_.ColorBox), static_cast<QWidget*>(frame_.WidthsComboBoxEx),
          static_cast<QWidget*>(frame_.PsComboBox), static_cast<QWidget*>(frame_.HideInInspectCheckBox)})
        w->setEnabled(enabled);
    // A standard definition's output names stay read-only even when the rest is enabled.
    if (frame_.standard_)
        frame_.outNedit->setEnabled(false);
}

// Clearing first resets any control that the output's fields would not otherwise set.
void TScriptOutputsPage::ShowOutput(const TsignalPointDescriptor& output) {
    ClearOutputControls();
    frame_.outNedit->setText(ToQ(output.VarName));
    frame_.OutDNEdit->setText(ToQ(output.DisplayName));
    frame_.ColorBox->SetColor(ToQColor(output.Color));
    // Width is 1-based and the combo is 0-based: width 3 selects index 2, and a width of 0 or less
    // selects index 0.
    frame_.WidthsComboBoxEx->setCurrentIndex(std::max(output.Width - 1, 0));
    // The style list depends on the width, so it is filled before the style is looked up; a style
    // absent from it falls back to the first entry.
    FillPenStyleComboForWidth(frame_.PsComboBox, true, output.Width);
    const int style = frame_.PsComboBox->findData(output.Style);
    frame_.PsComboBox->setCurrentIndex(style >= 0 ? style : 0);
    frame_.HideInInspectCheckBox->setChecked(output.HideInInspect);
}

void TScriptOutputsPage::SelectOutputRow(int row) {
    // The blocker stops currentRowChanged from showing the row a second time; the show is done
    // here directly, only for indicators. The row must exist in the definition.
    const QSignalBlocker block(frame_.ExpertsListBox);
    frame_.ExpertsListBox->setCurrentRow(row);
    if (!frame_.tradingSystem_ && row >= 0)
        ShowOutput(frame_.definition_->GetOutput(row));
}

void TScriptOutputsPage::NewButtonClick() {
    if (!frame_.definition_)
        return;
    if (frame_.tradingSystem_) {
        // The new point is added only after OK. The list row is added before ownership moves into
        // Outputs, while point is still valid.
        auto point = std::make_unique<TTradingSystemPointDescriptor>();
        bool changed = false;
        if (TTradingSystemProperties::EditPoint(*point, frame_.definition_, changed) != mrOk)
            return;
        frame_.ExpertsListBox->addItem(ToQ(point->VarName));
        frame_.definition_->Outputs->Add(std::move(point));
        frame_.MarkModified();
        return;
    }
    // The shown output must be stored first; a refusal adds nothing.
    if (!StoreSelectedOutput())
        return;
    ClearOutputControls();
    TsignalPointDescriptor& output = frame_.definition_->Outputs->AddOutput("");
    output.VarName = "Out";
    frame_.ExpertsListBox->addItem(ToQ(output.VarName));
    frame_.MarkModified();
    // Selects and shows the new last row, then enables the controls that an empty list had
    // disabled.
    SelectOutputRow(frame_.ExpertsListBox->count() - 1);
    SetOutputControlsEnabled(true);
}

void TScriptOutputsPage::EditButtonClick() {
    // The cast is null for anything but a trading-system point, so this acts only in
    // trading-system mode.
    auto* output = dynamic_cast<TTradingSystemPointDescriptor*>(SelectedOutput());
    if (!frame_.tradingSystem_ || !output)
        return;
    // The dialog edits a copy: Cancel, or OK without a change, leaves the output as it was.
    TTradingSystemPointDescriptor copy;
    copy.Assign(*output);
    bool changed = false;
    if (TTradingSystemProperties::EditPoint(copy, frame_.definition_, changed) != mrOk || !changed)
        return;
    // Writes the edited copy back and renames the row to match.
    output->Assign(copy);
    frame_.ExpertsListBox->currentItem()->setText(ToQ(output->VarName));
    frame_.MarkModified();
}

void TScriptOutputsPage::DeleteButtonClick() {
    const int index = frame_.ExpertsListBox->currentRow();
    // The index is checked against the list's count; the definition's entry at the same index is
    // deleted first.
    if (!frame_.definition_ || index < 0 || index >= frame_.ExpertsListBox->count())
        return;
    frame_.definition_->Outputs->Delete(index);
    {
        // Blocked so that removing the current item does not show an output while the list and
        // definition are being updated.
        const QSignalBlocker block(frame_.ExpertsListBox);
        delete frame_.ExpertsListBox->takeItem(index);
    }
    frame_.MarkModified();
    if (frame_.ExpertsListBox->count() == 0) {
        ClearOutputControls();
        SetOutputControlsEnabled(false);
        return;
    }
    // Keeps the same index, or the new last row when the last one went: deleting index 4 of 5
    // leaves 4 rows and selects index 3.
    SelectOutputRow(std::min(index, frame_.ExpertsListBox->count() - 1));
}

void TScriptOutputsPage::MoveOutput(int by) {
    // Indicators store the shown output first so that pending edits move with it; a refusal
    // cancels the move.
    if (!frame_.definition_ || (!frame_.tradingSystem_ && !StoreSelectedOutput()))
        return;
    const int index = frame_.ExpertsListBox->currentRow();
    const int to = index + by;
    // by is -1 for up and +1 for down; moving index 0 up gives -1 and does nothing, as does moving
    // the last row down.
    if (index < 0 || to < 0 || to >= frame_.ExpertsListBox->count())
        return;
    // The entries are exchanged in the definition, but in the list only the texts are swapped. The
    // current row stays at index until SelectOutputRow moves it to the new position.
    frame_.definition_->Outputs->Exchange(index, to);
    const QString text = frame_.ExpertsListBox->item(index)->text();
    frame_.ExpertsListBox->item(index)->setText(frame_.ExpertsListBox->item(to)->text());
    frame_.ExpertsListBox->item(to)->setText(text);
    frame_.MarkModified();
    SelectOutputRow(to);
}

// With nothing selected there is nothing to store, so callers go ahead. The name is checked first,
// and ApplyOutput runs only if it passes.
bool TScriptOutputsPage::StoreSelectedOutput() {
    TsignalPointDescriptor* output = SelectedOutput();
    if (!output)
        return true;
    return StoreOutputVarName() && ApplyOutput(*output);
}

bool TScriptOutputsPage::StoreOutputVarName() {
    TsignalPointDescriptor* output = SelectedOutput();
    if (!output)
        return true;
    if (!ApplyOutputVarName(*output))
        return false;
    // The row text changes only after the name has passed the check.
    frame_.ExpertsListBox->currentItem()->setText(ToQ(output->VarName));
    return true;
}

bool TScriptOutputsPage::ApplyOutputVarName(TsignalPointDescriptor& output) {
    output.VarName = FromQ(frame_.outNedit->text());
    // A return of 0 accepts the name; any other code becomes the refusal text. The name is already
    // written into the output before the check.
    if (const int code = ValidateOutputVarName(output)) {
        frame_.Refuse(ToQ(ValidatorErrorText(code)));
        return false;
    }
    return true;
}

// The look fields are written before the checks, so a later refusal still leaves them in the
// output.
bool TScriptOutputsPage::ApplyOutput(TsignalPointDescriptor& output) {
    output.HideInInspect = frame_.HideInInspectCheckBox->isChecked();
    output.Color = FromQColor(frame_.ColorBox->Color());
    // The style is the current entry's data, or 0 when no entry is selected.
    output.Style = frame_.PsComboBox->currentIndex() >= 0 ? frame_.PsComboBox->currentData().toInt() : 0;
    if (frame_.WidthsComboBoxEx->currentIndex() < 0) {
        frame_.Refuse(badLineWidth_);
        return false;
    }
    // Turns the combo index back into the 1-based width.
    output.Width = frame_.WidthsComboBoxEx->currentIndex() + 1;
    output.DisplayName = FromQ(frame_.OutDNEdit->text());
    const QString typed = frame_.outNedit->text();
    // Finds a duplicate by comparing names case-insensitively and with surrounding spaces trimmed,
    // so " out " clashes with "Out". The output itself is skipped by address.
    for (int i = 0; i < frame_.definition_->GetOutputCount(); ++i) {
        const TsignalPointDescriptor& other = frame_.definition_->GetOutput(i);
        if (&other != &output &&
            ToQ(other.VarName).trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0) {
            frame_.Refuse(QString(duplicateOutput_).replace(QStringLiteral("%varname%"), typed));
            return false;
        }
    }
    // The name is written and validated again, so a duplicate-free name still has to pass the
    // validator.
    return ApplyOutputVarName(output);
}

} // namespace korvane

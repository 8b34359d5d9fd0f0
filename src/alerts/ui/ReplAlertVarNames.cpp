/*
 * For each output variable that an indicator edit removed, asks whether its orders are deleted or
 * moved to another output, and applies the answers on OK. choices_ holds one TVD per row of
 * VarNamesListBox. The list's current row selects which TVD the radio buttons and combo box edit,
 * and their handlers write straight into it. OK applies all choices through orders_ with the
 * stored definition id and ends with result 1; every other way out ends with 2 and touches no
 * orders.
 */
#include "alerts/ui/ReplAlertVarNames.h"

#include "alerts/IndicatorOrderVarNames.h"
#include "alerts/ui/OkCancelButtons.h"
#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "core/ui/DialogFont.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/QtText.h"
#include "script/Signal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace korvane {

namespace {

constexpr int CorrectResult = 1;
// This is not QDialog's Rejected (0), so done(2) from Cancel emits no rejected signal and the
// handler that sets 2 does not run for it.
constexpr int CancelEditingResult = 2;

} // namespace

TReplAlertVarNames::TReplAlertVarNames(IIndicatorOrderVarNames& orders, QWidget* owner)
    : QDialog(owner), orders_(orders) {
    setObjectName(QStringLiteral("ReplAlertVarNames"));
    MessageLabel = new QLabel;
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->setAlignment(Qt::AlignCenter);
    VarNamesListBox = new QListWidget;
    VarNamesListBox->setObjectName(QStringLiteral("VarNamesListBox"));
    DELETElayoutRadioButton = new QRadioButton;
    DELETElayoutRadioButton->setObjectName(QStringLiteral("DELETElayoutRadioButton"));
    RENAMElayoutRadioButton = new QRadioButton;
    RENAMElayoutRadioButton->setObjectName(QStringLiteral("RENAMElayoutRadioButton"));
    VarNamesComboBox = new QComboBox;
    VarNamesComboBox->setObjectName(QStringLiteral("VarNamesComboBox"));
    // Captions come later, from Localize.
    OKButton = NamedButton(this, "OKButton", {});
    OKButton->setDefault(true);
    CancelButton = NamedButton(this, "CancelButton", {});

    auto* choice = new QVBoxLayout;
    choice->setSpacing(5);
    choice->addWidget(DELETElayoutRadioButton);
    choice->addWidget(RENAMElayoutRadioButton);
    choice->addWidget(VarNamesComboBox);
    choice->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->setSpacing(15);
    centre->addWidget(VarNamesListBox, 1);
    centre->addLayout(choice);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(5);
    root->addWidget(MessageLabel);
    root->addLayout(centre, 1);
    root->addLayout(CentredButtonRow({OKButton, CancelButton}, 30));

    // Moving the selection in the list shows that variable's stored choice.
    connect(VarNamesListBox, &QListWidget::currentRowChanged, this, [this] { VarNamesListBoxClick(); });
    connect(DELETElayoutRadioButton, &QRadioButton::clicked, this,
            [this] { DELETElayoutRadioButtonClick(); });
    connect(RENAMElayoutRadioButton, &QRadioButton::clicked, this,
            [this] { RENAMElayoutRadioButtonClick(); });
    // activated fires only for the user's own picks, so filling the combo in SetDefinition never
    // overwrites a NewName.
    connect(VarNamesComboBox, &QComboBox::activated, this, [this] { VarNamesComboBoxChange(); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // The choices go to the orders before the dialog ends, so exec returns only after the
        // correction was attempted.
        FormCloseQuery();
        done(CorrectResult);
    });
    // Closing the window any other way cancels the edit as well.
    connect(this, &QDialog::rejected, this, [this] { setResult(CancelEditingResult); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(CancelEditingResult); });
    Localize();
}

void TReplAlertVarNames::Localize() {
    ApplyDialogFont(this);
    setWindowTitle(Term(90161, "Indicator's order's correction"));
    MessageLabel->setText(Term(90164, "Indicator has joined orders, exiling on removed output variable ! "
                                      "Pleas correct its declarations !"));
    DELETElayoutRadioButton->setText(Term(90165, "Delete orders"));
    RENAMElayoutRadioButton->setText(Term(90166, "Change variable name"));
    OKButton->setText(Term(90163, "Do order's correction"));
    CancelButton->setText(Term(90162, "Cancel Indicator editing"));
    // Sizes the window to the new captions.
    adjustSize();
}

void TReplAlertVarNames::SetRemovedNames(const std::vector<std::string>& names) {
    choices_.clear();
    VarNamesListBox->clear();
    for (const std::string& name : names) {
        // Each variable starts as delete, with an empty NewName.
        choices_.push_back({name, {}, false});
        VarNamesListBox->addItem(ToQ(name));
    }
    if (!choices_.empty()) {
        VarNamesListBox->setCurrentRow(0);
        // Shows the first variable's choice: delete checked and the combo disabled.
        VarNamesListBoxClick();
    }
}

void TReplAlertVarNames::SetDefinition(const TSignal& definition) {
    VarNamesComboBox->clear();
    for (int i = 0; i < definition.Outputs->Count(); ++i)
        VarNamesComboBox->addItem(ToQ(definition.Outputs->GetItem(i).VarName));
    VarNamesComboBox->setCurrentIndex(VarNamesComboBox->count() ? 0 : -1);
}

TVD* TReplAlertVarNames::Selected() {
    const int row = VarNamesListBox->currentRow();
    // Null when no row is current or the row has no matching choice.
    return row >= 0 && row < static_cast<int>(choices_.size()) ? &choices_[static_cast<size_t>(row)]
                                                               : nullptr;
}

void TReplAlertVarNames::VarNamesListBoxClick() {
    const TVD* vd = Selected();
    if (!vd)
        return;
    (vd->Rename ? RENAMElayoutRadioButton : DELETElayoutRadioButton)->setChecked(true);
    // The combo is usable only for a rename. It shows the chosen NewName when it finds it,
    // compared without regard to case; otherwise it keeps its current item.
    VarNamesComboBox->setEnabled(vd->Rename);
    const int match = VarNamesComboBox->findText(ToQ(vd->NewName), Qt::MatchFixedString);
    if (match >= 0)
        VarNamesComboBox->setCurrentIndex(match);
}

void TReplAlertVarNames::DELETElayoutRadioButtonClick() {
    // Only the flag changes; NewName stays as it was.
    if (TVD* vd = Selected())
        vd->Rename = false;
    VarNamesComboBox->setEnabled(false);
}

void TReplAlertVarNames::RENAMElayoutRadioButtonClick() {
    if (TVD* vd = Selected()) {
        vd->Rename = true;
        // A rename takes whatever the combo shows at that moment, which may be left over from the
        // variable shown before.
        vd->NewName = FromQ(VarNamesComboBox->currentText());
    }
    VarNamesComboBox->setEnabled(true);
}

void TReplAlertVarNames::VarNamesComboBoxChange() {
    if (TVD* vd = Selected())
        vd->NewName = FromQ(VarNamesComboBox->currentText());
}

void TReplAlertVarNames::FormCloseQuery() {
    // Runs over every choice, including ones the user never looked at, and those delete their
    // orders.
    for (const TVD& vd : choices_) {
        try {
            if (vd.Rename)
                orders_.replaceForIndicatorVarName(definitionId_, vd.OldName, vd.NewName);
            else
                orders_.removeForIndicatorVarName(definitionId_, vd.OldName);
        } catch (const std::exception& e) {
            // One variable's orders failing must not keep the others uncorrected.
            WriteLog("Correcting the orders on output variable " + vd.OldName + " failed: " + e.what(),
                     LogName::ClientInternalError, LogLevel::Always, ServerNow());
        }
    }
}

int ShowReplaceOutputVariables(const std::vector<std::string>& removedNames, const TSignal& definition,
                               const std::string& definitionId, IIndicatorOrderVarNames& orders,
                               QWidget* owner) {
    TReplAlertVarNames dialog(orders, owner);
    // Names are set before the definition. SetRemovedNames shows the first choice while the combo
    // is still empty, and SetDefinition then selects the first output.
    dialog.SetRemovedNames(removedNames);
    dialog.SetDefinition(definition);
    dialog.SetDefinitionId(definitionId);
    // exec yields 1 from OK and 2 from Cancel, Escape or closing the window.
    return dialog.exec();
}

} // namespace korvane

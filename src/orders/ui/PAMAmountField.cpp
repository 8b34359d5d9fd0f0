/*
 * Ties the volume edit, the PAM check box and the account grid together. Typed volume either sets
 * every row to that amount or, with PAM checked, is passed to the grid's PAM allocation, and the
 * grid's totals are recalculated after each change. Toggling PAM switches the grid's mode and
 * re-applies the volume. CheckOnOk vets a PAM order before it is sent, using callbacks for
 * messages and questions.
 */
#include "orders/ui/PAMAmountField.h"

#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/QtText.h"
#include "market/AccountContainer.h"
#include "market/RateFormat.h"
#include "orders/AccountAmounts.h"
#include "orders/NewPositionOrder.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <algorithm>

namespace korvane {

TPAMAmountField::TPAMAmountField(TCurrencyMaskEditACT* amount, QCheckBox* pam, TInputAmountByAccountGrFrame* grid)
    : amount_(amount), pam_(pam), grid_(grid) {}

bool TPAMAmountField::PAMChecked() const {
    return pam_->isChecked();
}

void TPAMAmountField::SetAmount(double amount) {
    amount_->setText(ToQ(FormatAmountText(amount)));
}

// With keep false the text is cleared with signals blocked, so no volume handler runs. In both
// cases the text left in the edit becomes the value restored after invalid typing.
void TPAMAmountField::ResetAmount(bool keep) {
    if (!keep) {
        const QSignalBlocker block(amount_);
        amount_->clear();
    }
    lastValid_ = FromQ(amount_->text());
}

void TPAMAmountField::AmountChanged() {
    auto& amounts = grid_->Amounts();
    const std::string text = FromQ(amount_->text());
    double value = 0;
    // Empty text is accepted: PAM allocates 0, and otherwise the rows go back to their default
    // amounts.
    if (text.empty()) {
        lastValid_.clear();
        if (PAMChecked())
            amounts.AllocatePAM(0);
        else
            amounts.ResetDefaultAmounts();
    } else if (ReadAmount(text, value)) {
        if (PAMChecked())
            amounts.AllocatePAM(value);
        else
            amounts.SetAllAmounts(value);
        lastValid_ = text;
    } else {
        const QSignalBlocker block(amount_);
        const int caret = amount_->cursorPosition();
        amount_->setText(ToQ(lastValid_));
        amount_->setCursorPosition(std::min(caret, static_cast<int>(amount_->text().size())));
    }
    amounts.RecalcTotals();
}

void TPAMAmountField::PAMClicked() {
    auto& amounts = grid_->Amounts();
    grid_->SetPAMMode(PAMChecked());
    double entered = 0;
    // Checking PAM while the volume is empty, zero or unparsable puts 1 into the edit. SetAmount
    // does not block signals, so the edit's listeners see that change.
    if (PAMChecked() && (!ReadAmount(FromQ(amount_->text()), entered) || entered == 0)) {
        SetAmount(1.0);
        amounts.RecalcTotals();
        return;
    }
    if (!amount_->text().isEmpty())
        AmountChanged();
    amounts.RecalcTotals();
}

void TPAMAmountField::ResetPAM() {
    pam_->setChecked(false);
    // The PAM box is shown only when more than one account exists.
    pam_->setVisible(AccountContainer().Count() > 1);
    PAMClicked();
}

// Aborted when the checked rows fail the PAM minimum lot; Refused when the grid total differs from
// the typed volume and the trader answers no. An unparsable volume is compared as 0.
TPAMAmountField::TCheck TPAMAmountField::CheckOnOk(const std::function<void(const std::string&)>& showError,
                                                   const std::function<bool(const std::string&)>& askYesNo) const {
    if (!PAMChecked())
        return TCheck::Passed;
    const auto& amounts = grid_->Amounts();
    const std::string minimum = PAMMinimumLotMessage(amounts.CheckedHolders());
    if (!minimum.empty()) {
        showError(minimum);
        amount_->setFocus();
        return TCheck::Aborted;
    }
    double entered = 0;
    if (!ReadAmount(FromQ(amount_->text()), entered))
        entered = 0;
    if (PAMTotalDiffers(amounts.TotalAmount(), entered) && !askYesNo(PAMMismatchQuestion(amounts.TotalAmount(), entered)))
        return TCheck::Refused;
    return TCheck::Passed;
}

} // namespace korvane

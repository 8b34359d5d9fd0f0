#pragma once
#include "orders/IndicatorOrder.h"
#include "orders/ui/OrderDialogBase.h"
#include "orders/ui/PAMAmountField.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;

namespace korvane {

class TCurrencyMaskEditACT;
class TCurrencyReferenceRatesModel;
class TInputAmountByAccountGrFrame;

// The modal dialog of an indicator order: the trader picks one of the chart pane's indicators,
// its output, the level, the accounts and amounts and the range; OK makes one order per checked
// account and hands each to the intake, which places it at once when the output already touches
// the level and lists it otherwise. A new dialog per opening; main thread only.
class TIndicatorsOrderWin : public TOrderDialogBase {
    Q_OBJECT
public:
    TIndicatorsOrderWin(const TIndicatorOrderOpening& opening, IIndicatorOrderIntake& intake,
                        QWidget* owner = nullptr);
    ~TIndicatorsOrderWin() override;

    // Localises, reloads the grid, re-applies a typed amount and runs the dialog modally; mrOk
    // once the orders went to the intake.
    int Execute();

    TCurrencyMaskEditACT* Rate_Edit = nullptr;
    QComboBox* IndicatorComboBox = nullptr;
    QComboBox* IndicatorVarComboBox = nullptr;
    TCurrencyMaskEditACT* Volume_Edit = nullptr;
    QLineEdit* TR_Edit = nullptr;
    QCheckBox* chkPAM = nullptr;
    TInputAmountByAccountGrFrame* InputAmountByAccountGrFrame = nullptr;
    TlayoutLabel* TotalAmountLabel = nullptr;
    TlayoutBitBtn* ButtonOK = nullptr;
    TlayoutBitBtn* ButtonCancel = nullptr;

protected:
    void done(int result) override;

private:
    // A message box; icon 0 warning, 1 error.
    void ShowError(int icon, const std::string& text, const std::string& caption);
    void Localize();
    void FormShow();
    void IndicatorChosen();
    void LevelEdited();
    void VolumeEdited();
    void UpdateTotals();
    void OkClick();
    const IOrderIndicator* ChosenIndicator() const;

    TIndicatorOrderOpening opening_;
    IIndicatorOrderIntake& intake_;
    std::unique_ptr<TPAMAmountField> pam_;
    const TCurrencyReferenceRatesModel* reference_ = nullptr;
    std::string lastValidRange_ = "0";
    double level_ = 0;
    bool loading_ = false;
};

// Opens the dialog for `opening`; the modal result (mrOk: the orders were made).
int ShowIndicatorOrderDialog(const TIndicatorOrderOpening& opening, IIndicatorOrderIntake& intake,
                             QWidget* owner);

} // namespace korvane

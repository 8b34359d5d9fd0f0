#pragma once
#include <functional>
#include <string>

class QCheckBox;

namespace korvane {

class TCurrencyMaskEditACT;
class TInputAmountByAccountGrFrame;

// The amount field, the PAM check box and the amount grid of an order dialog, tied together:
// the typed amount goes to every checked account, or with PAM on is divided over them by equity.
// The dialog owns the controls and calls in from their change handlers. Main thread only.
class TPAMAmountField {
public:
    TPAMAmountField(TCurrencyMaskEditACT* amount, QCheckBox* pam, TInputAmountByAccountGrFrame* grid);

    // The amount field's change handling; a text that is not a number gives way to the last valid one.
    void AmountChanged();
    // The grid follows the check box; turning PAM on with no amount allocates one lot.
    void PAMClicked();
    // At show: PAM off, offered only when there is more than one account to divide over.
    void ResetPAM();
    // Empties the amount field (unless `keep`) without applying it to the grid; what the field
    // then holds is the last valid text.
    void ResetAmount(bool keep = false);
    void SetAmount(double amount);
    bool PAMChecked() const;

    enum class TCheck { Passed, Aborted, Refused };
    // The PAM checks of OK: an account below its minimum lot aborts (after `showError`); a total
    // that differs from the typed amount refuses unless `askYesNo` answers yes. Passed without PAM.
    TCheck CheckOnOk(const std::function<void(const std::string&)>& showError,
                     const std::function<bool(const std::string&)>& askYesNo) const;

private:
    TCurrencyMaskEditACT* amount_;
    QCheckBox* pam_;
    TInputAmountByAccountGrFrame* grid_;
    std::string lastValid_;
};

} // namespace korvane

#pragma once
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderDialogBase.h"
#include "orders/ui/PAMAmountField.h"

#include <memory>

class QCheckBox;
class QComboBox;

namespace korvane {

class TCurrencyMaskEditACT;
class TCurrencyReferenceRatesModel;
class TDealingRatesModel;
class TInputAmountByAccountGrFrame;
class TInstrumentModel;
class TOrderRequestContainer;
class TSetStopLimitFrame;

// The modal dialog that places an entry order of one instrument and side at a rate: the rate
// decides whether it is an entry stop or an entry limit and which boundary it must pass; the
// trader picks accounts and amounts, the duration and, optionally, a stop and a limit. On OK the
// order goes to the order container. Main thread only.
class TOrderRequestWinEx : public TOrderDialogBase {
    Q_OBJECT
public:
    explicit TOrderRequestWinEx(QWidget* owner = nullptr);
    ~TOrderRequestWinEx() override;

    // `side`: the quote the order deals at, the ask for a buy and the bid for a sell.
    // Opens at the default rate of the kind ("S" stop, anything else limit).
    int ShowEntryOrder(int32_t instrumentId, TQuoteSide side, QWidget* owner, const std::string& kind);
    // Opens at `rate`; places the order on OK. mrCancel when the instrument, its live rate or its
    // reference record is unknown (nothing opens then).
    int ShowRequestWindow(int32_t instrumentId, TQuoteSide side, QWidget* owner, double rate);
    // The checked rows, the range and the duration ("0" GTC, "1" DAY).
    std::unique_ptr<TOrderRequestContainer> BuildOrderRequest() const;
    std::string ConfirmationText() const;

    const TEntryRegime& Regime() const { return regime_; }
    double Boundary() const { return boundary_; }
    TInputAmountByAccountGrFrame* AmountGrid() const { return grid_; }

    TCurrencyMaskEditACT* Rate_Edit = nullptr;
    TCurrencyMaskEditACT* Volume_Edit = nullptr;
    QLineEdit* TR_Edit = nullptr;
    QComboBox* Duration_ComboBox = nullptr;
    QCheckBox* chkPAM = nullptr;
    QCheckBox* EnableStopCheckBox = nullptr;
    QCheckBox* EnableLimitCheckBox = nullptr;
    TSetStopLimitFrame* SetStopFrame = nullptr;
    TSetStopLimitFrame* SetLimitFrame = nullptr;
    TlayoutLabel* BoundaryLabel = nullptr;
    TlayoutLabel* Correlate_Label = nullptr;
    TlayoutBitBtn* OkBitBtn = nullptr;
    TlayoutBitBtn* CancelBitBtn = nullptr;

protected:
    void RateChanged() override;
    void done(int result) override;
    // Centres the dialog on its owner's work area once it has its size for this showing.
    void showEvent(QShowEvent* event) override;

private:
    // Message boxes: icon 0 warning, 1 error, -1 none; AskYesNo answers true for Yes.
    void ShowError(int icon, const std::string& text);
    bool AskYesNo(const std::string& text);
    void Localize();
    void UpdateBoundary();
    void ShowFrames();
    void RateEdited();
    void VolumeEdited();
    void RangeEdited();
    void UpdateTotals();
    void OkClick();
    bool Sell() const { return side_ == TQuoteSide::Bid; }

    TlayoutLabel* totalLabel_ = nullptr;
    QWidget* entryPanel_ = nullptr;
    TInputAmountByAccountGrFrame* grid_ = nullptr;
    std::unique_ptr<TPAMAmountField> pam_;
    std::unique_ptr<TOrderRequestContainer> confirmed_;
    int32_t instrumentId_ = 0;
    TQuoteSide side_ = TQuoteSide::Ask;
    double orderRate_ = 0;
    int32_t traderRange_ = 0;
    TEntryQuote quote_;
    TEntryRegime regime_;
    double boundary_ = 0;
    TInstrumentModel* instrument_ = nullptr;
    TDealingRatesModel* dealing_ = nullptr;
    TCurrencyReferenceRatesModel* reference_ = nullptr;
    bool loading_ = false;
};

// Whether "Set stop" and "Set limit" were checked when an entry dialog last closed.
struct TEntryFrameMemory {
    bool Stop = false;
    bool Limit = false;
};
TEntryFrameMemory& EntryFrameMemory();

} // namespace korvane

#pragma once
#include "market/OpenPositionModel.h"
#include "orders/OrderDialogBase.h"
#include "orders/StopLimitRules.h"

class QLineEdit;

namespace korvane {

class TCurrencyMaskEditACT;
class TInstrumentModel;

// Sets, moves or removes the stop or the limit of an open position: the rate, the change of
// P/L from now ("Delta$PL") and the total P/L at that rate are linked, the boundary the rate
// must pass follows the market, and OK hands the request to the position. Main thread.
class TStopLimit : public TOrderDialogBase {
    Q_OBJECT
public:
    // A start rate of 0 or less shows the position's own stop (limit) or the proposed rate.
    TStopLimit(TOpenPositionPtr position, bool isStop, double startRate, QWidget* owner = nullptr);

    // Result after a removal.
    static constexpr int RemovedResult = 10;

    const TStopLimitBoundary& Boundary() const { return boundary_; }
    void OKButtonClick();
    void RemoveBitBtnClick();

    TCurrencyMaskEditACT* ValueAmountMaskEdit = nullptr;
    TlayoutLabel* Direction_Label = nullptr;
    TlayoutLabel* InfoLabel = nullptr;
    QLineEdit* MoneyEdit = nullptr;   // Delta$PL
    QLineEdit* GroosPLEdit = nullptr; // Total$PL
    QLineEdit* TR_Edit = nullptr;
    TlayoutBitBtn* OKButton = nullptr;
    TlayoutBitBtn* CancelButton = nullptr;
    TlayoutBitBtn* RemoveBitBtn = nullptr;

protected:
    void RateChanged() override;

private:
    enum class TSource { Rate, Delta, Total };
    void Localise();
    void ComputeBoundary();
    // Recomputes the other two inputs from one; false when the rate it gives is refused.
    bool Recalculate(TSource from);
    void DeltaEdited();
    void RangeEdited();
    double CurrentPL() const;
    std::shared_ptr<IOrderListModel> AttachedOrder() const;

    TOpenPositionPtr position_;
    bool isStop_;
    double startRate_;
    TInstrumentModel* instrument_ = nullptr;
    TStopLimitPL pl_;
    TStopLimitBoundary boundary_;
    double point_ = 0.0001;
    bool loading_ = true;
};

// Opens the dialog for a position's stop (isStop) or limit; the dialog's result.
int ShowStopLimitForPosition(const TOpenPositionPtr& position, bool isStop, double startRate,
                             QWidget* owner = nullptr);

} // namespace korvane

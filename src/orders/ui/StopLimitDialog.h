#pragma once
#include "market/OpenPositionModel.h"
#include "market/OrderListModel.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "orders/StopLimitRules.h"
#include "orders/ui/OrderDialogBase.h"

#include <functional>
#include <string>

class QLineEdit;

namespace korvane {

class TCurrencyMaskEditACT;
class TInstrumentModel;

// What the stop/limit dialog works on: a position, a pending entry order, or a stop or limit
// order itself, reduced to what the dialog reads and the requests it hands on.
struct TStopLimitSubject {
    bool IsOrder = false;
    std::string Number; // trade or order number for the caption
    std::string AccountId, Ccy1, Ccy2;
    TRateSide Side = TRateSide::Below; // where the rate must lie
    bool BuySide = true;               // side of the position whose P/L the rate gives
    double Amount = 0;                 // currency units
    double Rate = 0;                   // open rate of that position, or its order's rate
    double StartRate = 0;              // the existing stop or limit, 0 when none
    std::function<double()> Base;      // what the boundary is measured from, at the live rates
    std::function<void(int32_t range, double rate)> Send;
    std::function<void(QWidget* owner)> Remove;           // asks first where a question is due
    std::function<std::string(double rate)> Confirmation; // empty: none
};
TStopLimitSubject PositionSubject(const TOpenPositionPtr& position, bool isStop);
TStopLimitSubject OrderSubject(const IOrderListModelPtr& order, bool isStop);
// Consolidated subjects read their first member, sum the amounts and act on every member.
TStopLimitSubject ConsolidatedPositionSubject(const TPAMOpenPositionPtr& group, bool isStop);
TStopLimitSubject ConsolidatedOrderSubject(const TPAMOrderListPtr& group, bool isStop);

// Sets, moves or removes the stop or the limit of an open position or a pending order: the
// rate, the change of P/L from now ("Delta$PL") and the total P/L at that rate are linked, the
// boundary the rate must pass follows the market, and OK hands the request to the subject.
// Main thread.
class TStopLimit : public TOrderDialogBase {
    Q_OBJECT
public:
    // A start rate of 0 or less shows the subject's own stop (limit) or the proposed rate.
    TStopLimit(TStopLimitSubject subject, bool isStop, double startRate, QWidget* owner = nullptr);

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

    TStopLimitSubject subject_;
    bool isStop_;
    double startRate_;
    TInstrumentModel* instrument_ = nullptr;
    TStopLimitPL pl_;
    TStopLimitBoundary boundary_;
    double point_ = 0.0001;
    bool loading_ = true;
    TSource typed_ = TSource::Rate; // the edit the trader last typed into
};

// Opens the dialog for a position's stop (isStop) or limit; the dialog's result.
int ShowStopLimitForPosition(const TOpenPositionPtr& position, bool isStop, double startRate,
                             QWidget* owner = nullptr);
int ShowStopLimitForOrder(const IOrderListModelPtr& order, bool isStop, double startRate,
                          QWidget* owner = nullptr);
// A pending order, an open position or a consolidated one of either; anything else (or an
// empty group) shows nothing (mrNone).
int ShowStopLimitForModel(const IDataModelPtr& model, bool isStop, double startRate,
                          QWidget* owner = nullptr);

} // namespace korvane

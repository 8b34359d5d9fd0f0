#pragma once
#include "market/OrderListModel.h"
#include "market/PAMOrderListContainer.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderDialogBase.h"

namespace korvane {

class TCurrencyMaskEditACT;
class TInstrumentModel;

// The modal dialog that moves a pending order to a new rate, checked against the broker's
// minimum distance from the market; a stop or limit order can be removed from it too. The grid
// and charts set the order (charts also a proposed rate) and run ShowModal. Main thread only.
class TChangeOrderRateWindow : public TOrderDialogBase {
    Q_OBJECT
public:
    explicit TChangeOrderRateWindow(QWidget* owner = nullptr);

    void SetOrder(IOrderListModelPtr order);
    // A consolidated order: its first member is shown, the new rate or the removal goes to
    // every member.
    void SetConsolidatedOrder(TPAMOrderListPtr group);
    // A chart's dropped rate, shown instead of the order's own rate at the next opening only.
    void ProposeRate(double rate);
    int ShowModal();

    const TChangeRateRule& Rule() const { return rule_; }

    TlayoutLabel* AmountLabel = nullptr;
    TlayoutLabel* AmountValue_Label = nullptr;
    TlayoutLabel* RateLabel = nullptr;
    TCurrencyMaskEditACT* RateMaskEdit = nullptr;
    TlayoutLabel* Direction_Label = nullptr;
    TlayoutLabel* InfoLabel = nullptr;
    TlayoutBitBtn* OKBitBtn = nullptr;
    TlayoutBitBtn* CancelBitBtn = nullptr;
    TlayoutBitBtn* RemoveBitBtn = nullptr;

protected:
    void RateChanged() override;
    void done(int result) override;

private:
    void ShowError(const std::string& text);
    bool IsEntry() const;
    void SetUp();
    void UpdateBoundary();
    void RateEdited();
    void OkClick();
    void RemoveClick();

    IOrderListModelPtr order_;
    TPAMOrderListPtr group_;
    TInstrumentModel* instrument_ = nullptr;
    TEntryQuote quote_;
    TChangeRateRule rule_;
    double proposedRate_ = 0;
    bool useProposed_ = false;
};

} // namespace korvane

#pragma once
#include "chart/CandleView.h"
#include "core/EventWaiterList.h"

namespace korvane {

class TDataHolder;

// A price view that draws a box chart (point & figure, Renko, Kagi) built from the stored
// candles of the store's holder for its instrument, interval and side, rebuilt when those
// candles change. Each build reuses the items of the one before in list order and frees Renko
// and Kagi items beyond what it made. Main thread; a point & figure build over items of another
// kind raises std::runtime_error.
class TBoxChartView : public TGraphicsView, public IEventWaiter {
public:
    TBoxChartView(const TChartObjectContext& context, TTicCandleStorage& storage);
    ~TBoxChartView() override;

    // The holder's listener list: a change of its candles rebuilds the chart.
    void Notify(void* sender, int32_t eventCode) override;

    void BuildPointAndFigure(int) override;
    void BuildRenko() override;
    void BuildKagi() override;
    void SetDefaultBoxSize() override;
    void SetDefaultRenkoBox() override;
    void SetDefaultKagiReversal() override;

private:
    // The holder of the view's instrument, interval and side; joins its listeners.
    TDataHolder* BindHolder(bool leaveOld);
    double BoxPrice(int index) const;
    double DefaultStep() const;
    // The item at index reused, or a new one of that kind linked after the previous one.
    template <class Item> Item& ItemAt(size_t index);
    // Frees the items from index on, with their drawing objects.
    void DropItemsFrom(size_t index);

    TTicCandleStorage& storage_;
    TDataHolder* holder_ = nullptr;
};

} // namespace korvane

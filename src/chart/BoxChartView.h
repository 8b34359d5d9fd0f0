#pragma once
#include "chart/CandleView.h"
#include "core/EventWaiterList.h"
#include "script/DataContainers.h"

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
    // A null store means the global store current when the chart is built.
    TBoxChartView(const TChartObjectContext& context, TTicCandleStorage* storage);
    ~TBoxChartView() override;

    // The holder's listener list: a change of its candles rebuilds the chart.
    void Notify(void* sender, int32_t eventCode) override;

    // 0 builds from the first candle; any other value goes on from the checkpoint when it can.
    void BuildPointAndFigure(int startIndex) override;
    void BuildRenko() override;
    void BuildKagi() override;
    void SetDefaultBoxSize() override;
    void SetDefaultRenkoBox() override;
    void SetDefaultKagiReversal() override;
    // Goes on from the checkpoint, as for the holder's change notice.
    void BoxChartRate() override;
    std::optional<TLastBar> LastBar() const override;

private:
    // The builder's state after the last candle that can no longer change (all but the
    // holder's last): a live rate resumes from it instead of rebuilding from every candle.
    struct TCheckpoint {
        bool Valid = false;
        size_t Candles = 0; // candles processed; the build resumes at this index
        TDateTime FirstEnd = 0, LastFinalEnd = 0;
        double LastFinalClose = 0, LastFinalOpen = 0, LastFinalHigh = 0, LastFinalLow = 0;
        size_t Count = 0;    // items made
        TBoxX0Column Column; // the current column, segment or brick edges and axis position
        TKagi Segment;
        double Top = 0, Bottom = 0, X = 0;
    };
    // Full builds from the first candle, or extensions from the checkpoint when the candles
    // before it are still those it saw.
    void BuildPnF(bool extend);
    void BuildRenkoFrom(bool extend);
    void BuildKagiFrom(bool extend);
    bool CanExtend() const;
    void MarkCheckpoint(size_t candles, size_t count, TData& current);
    // The holder of the view's instrument, interval and side; joins its listeners.
    TDataHolder* BindHolder(bool leaveOld);
    double BoxPrice(int index) const;
    double DefaultStep() const;
    // The item at index reused, or a new one of that kind linked after the previous one.
    template <class Item> Item& ItemAt(size_t index);
    // Frees the items from index on, with their drawing objects.
    void DropItemsFrom(size_t index);
    template <class Item> void DropItemsOfAnotherKind();

    TTicCandleStorage* storage_ = nullptr;
    TDataHolder* holder_ = nullptr;
    TCheckpoint checkpoint_;
};

} // namespace korvane

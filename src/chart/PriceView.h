#pragma once
#include "chart/BoxChartView.h"
#include "script/DataSource.h"

#include <memory>

namespace korvane {

// A chart's price view with its calculation data: every bar it adds, inserts, changes or
// removes reaches its data source, on whose worker the chart's indicator instances compute.
// Changes of the last bar happen inside the source's critical section, so the worker never
// reads a half-updated bar. Main thread.
class TSSGraphicsView : public TBoxChartView {
public:
    TSSGraphicsView(const TChartObjectContext& context, TTicCandleStorage& storage);
    // On the global store.
    explicit TSSGraphicsView(const TChartObjectContext& context);
    ~TSSGraphicsView() override;

    void Clear() override;
    void AfterUpdate() override;
    void RefreshLastValue() override;
    std::vector<std::unique_ptr<TData>> RemoveRange(double from, double to) override;
    // The instances forget what they computed; a pane model calls it before freeing the view.
    void DetachHolders();

    TSHDataSource& DataSource() { return *dataSource_; }
    TCandleDataSource& CandleData() { return *candleData_; }

protected:
    // For views whose data source does something else after each cycle.
    TSSGraphicsView(const TChartObjectContext& context, TTicCandleStorage* storage,
                    std::unique_ptr<TSHDataSource> (*create)(IDataSourceView*));

    void ItemAdded(TData* item) override;
    void ItemInserted(int index, TData* item) override;
    void BeginItemChange() override;
    void EndItemChange() override;
    void LastItemChanged() override;
    void ItemsRemoved(const std::vector<const TData*>& items) override;

private:
    // What the data source asks of the view; the view's instrument field hides a method.
    struct TSourceView : IDataSourceView {
        explicit TSourceView(const TSSGraphicsView& view) : View(view) {}
        bool HasChartWindow() const override;
        int32_t InstrumentId() const override { return View.InstrumentId; }
        int32_t IntervalCode() const override { return View.Interval(); }
        const TSSGraphicsView& View;
    };

    TSourceView sourceView_{*this};
    // Declared last: destroyed first, so the worker stops before the bars it reads are freed.
    std::unique_ptr<TSHDataSource> dataSource_;
    std::unique_ptr<TCandleDataSource> candleData_;
};

// The view a trading system runs on for one instrument, interval and side: the bars of the
// store and live rates feed a trading-system data source; nothing is drawn.
class TTSGraphicsView : public TSSGraphicsView {
public:
    // Attached to the store at once (a tick view for interval 0).
    TTSGraphicsView(TTicCandleStorage& storage, int32_t instrumentId, int32_t interval,
                    const std::string& side);
    ~TTSGraphicsView() override;

    void EndOfData() override;
    void RefreshLastValue() override;

protected:
    bool HasGraphics() const override { return false; }
};

} // namespace korvane

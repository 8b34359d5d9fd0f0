#pragma once
#include "chart/CandleItem.h"
#include "chart/OrderLines.h"
#include "market/CandleTickRule.h"
#include "market/QuoteSide.h"
#include "market/SettingsUpDateWaiterList.h"
#include "market/StoredItems.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class ISignalDataHolder;
class TSignalData;
class TsignalLabel;
class TTicCandleStorage;

// The data series behind one curve or bar series of a pane: an ordered list of data items
// (owned), the indicator instance that feeds it (none for price views) and the views that
// mirror its rows. Main thread.
class TBaseGraphicsView {
public:
    TBaseGraphicsView();
    virtual ~TBaseGraphicsView();
    TBaseGraphicsView(const TBaseGraphicsView&) = delete;
    TBaseGraphicsView& operator=(const TBaseGraphicsView&) = delete;

    // The values and undefined flags of the outputs both rows have.
    virtual void CopyValues(TSignalData& target, const TSignalData& source);
    virtual void Clear();
    virtual void AddSignalData(ISignalDataHolder* holder, const TSignalData& source);
    // The row at the source's axis position and holder takes its values; "sysw" logs a miss.
    virtual void UpdateSignalData(ISignalDataHolder* holder, const TSignalData& source);
    virtual TSignalData* AppendSignalData(const TSignalData& source, ISignalDataHolder* holder);

    int CandleCount() const { return static_cast<int>(items_.size()); }
    TData* GetCandle(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    void AddMirror(TBaseGraphicsView* view);
    void RemoveMirror(TBaseGraphicsView* view);
    void ReplayToMirror(TBaseGraphicsView* view);
    bool HasMirrors() const { return !mirrors_.empty(); }
    // The view this one mirrors; null when none.
    TBaseGraphicsView* MirroredView() const { return mirrored_; }
    // A price view is named after its side ("S" or "B"); any other name (an indicator's id)
    // leaves the view without a side, so no quote reaches it.
    void SetName(const std::string& name) {
        name_ = name;
        side_ = QuoteSideOfText(name);
    }
    const std::string& Name() const { return name_; }
    std::optional<TQuoteSide> QuoteSide() const { return side_; }
    void SetSignalHolder(ISignalDataHolder* holder) { holder_ = holder; }
    ISignalDataHolder* SignalHolder() const { return holder_; }

    int32_t InstrumentId = 0;

protected:
    std::vector<std::unique_ptr<TData>> items_;

private:
    std::string name_ = "null";
    std::optional<TQuoteSide> side_;
    ISignalDataHolder* holder_ = nullptr;
    std::vector<TBaseGraphicsView*> mirrors_;
    TBaseGraphicsView* mirrored_ = nullptr; // the view this one mirrors
};

class TGraphicsView;

// The chart model as its views see it (the chart model implements it).
class IGraphicsViewOwner {
public:
    virtual ~IGraphicsViewOwner() = default;
    virtual void DataLoaded(TGraphicsView& view) = 0;
    virtual void AfterViewUpdate(TGraphicsView& view) = 0;
    virtual void UpDate() = 0;
    virtual void RefreshSignalHolders() = 0;
    virtual int32_t HighLowInterval() const = 0;
    // The chart model is shown in a window (the calculation results repaint it).
    virtual bool HasChartWindow() const = 0;
};

// The crossing checks the alerts run on each rate of a view: the view, the new-bar flag, the
// previous bar's close, the last bar's close (the rate on a tick view, for the Fibonacci tools)
// and the rate. The alerts subsystem implements it and the composition step binds it, read
// through Seam<IViewAlertChecks>(); unbound, nothing is checked. Main thread.
class IViewAlertChecks {
public:
    virtual ~IViewAlertChecks() = default;
    virtual void CheckFibonacciTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                                     double rate) = 0;
    virtual void CheckDrawingTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                                   double rate) = 0;
};
// [COMMON] "SOSF": ticks of the same time are both kept on a tick chart. Set at start-up.
void SetSameSecondTicksKept(bool kept);
// A failed step of a view written to "DataViews": the step, the exception's class and message.
void LogViewFailure(const std::string& step, const std::exception& e);

// A price view: the stored history of one instrument, side and interval turned into bars on
// the gap-free time axis (the first bar at 14336.0, each further one an interval length on),
// kept current by live rates, with one bar object per bar and the current-rate, period-high
// and period-low lines. It receives the store's items as its history receiver and rates only
// through ProcessNewTick. Adding a bar is O(1) amortised. Bars that fit neither end are logged
// to "BadAddCandleLog", out-of-order rates to "OutCandles". Main thread.
class TGraphicsView : public TBaseGraphicsView,
                      public IHistoryReceiver,
                      public ISeriesView,
                      public ISettingsUpDateWaiter {
public:
    static constexpr double FirstAxisTime = 14336.0;

    // The context gives the depots, axes and layer of the bar objects.
    explicit TGraphicsView(const TChartObjectContext& context);
    ~TGraphicsView() override;

    // ISeriesView
    TChartGraphType ChartType() const override { return chartType_; }
    Tgroup* CommentGroup() override { return &comments_; }
    // IHistoryReceiver
    // A view without a side reads the bid.
    TQuoteSide GetSide() const override { return QuoteSide().value_or(TQuoteSide::Bid); }
    void EndOfData() override;
    void AddItem(const TDataInStorage& item) override;

    void SetChartType(TChartGraphType type) { chartType_ = type; }
    void SetInterVal(int32_t code);
    int32_t Interval() const { return interval_; }
    void SetOwner(IGraphicsViewOwner* owner) { owner_ = owner; }
    IGraphicsViewOwner* Owner() const { return owner_; }

    virtual void AddCandle(bool created, double open, double close, double high, double low, TDateTime first,
                           TDateTime second, double volume);
    void ProcessNewTick(int32_t instrumentId, TDateTime time, double rate);
    // A new day bar when "TRADING_DAY_STATUS" becomes 0 or 2.
    // A box chart built again from its first candle with the box settings as they now stand,
    // then updated as after new data; other chart types are left alone.
    void RebuildBoxChart();
    void SettingChanged(const std::string& name);
    void SettingUpdated(const std::string& name) override;
    virtual void AfterUpdate();
    virtual void RefreshLastValue();
    // The chart's bars were loaded again: a view placed on the chart's bars from elsewhere
    // finds them anew.
    virtual void ChartBarsLoaded() {}
    void SetCurrentValue(double value);
    double CurrentValue() const { return currentValue_; }

    // The global store unless another is given; the store sends the stored items and then
    // EndOfData, at once or when its holder has loaded.
    void AttachToStorage(TTicCandleStorage* storage = nullptr);
    void DetachFromStorage();

    Tcandle* GetLastElement() const;
    // The close and time of the newest bar: the last candle, or on a box chart, whose items are
    // no candles, the newest stored candle it is built from; none without either.
    struct TLastBar {
        double Close = 0;
        TDateTime Time = 0;
    };
    virtual std::optional<TLastBar> LastBar() const;
    // std::runtime_error "Not prev last element" with fewer than two items.
    TData* GetPrevLast() const;
    TData* FindNearestItem(double axisTime) const;
    std::optional<double> GetLowIn(double from, double to) const;
    std::optional<double> GetHighIn(double from, double to) const;
    // Low and high over [from, to], widened by the current rates when undefined, and by
    // 0.000005 each way when narrower than 0.00001.
    std::optional<std::pair<double, double>> GetPriceRangeIn(double from, double to) const;
    // Items whose axis position lies strictly between from and to (not owned).
    std::vector<TData*> CandlesInTimeRange(double from, double to) const;
    // Takes the items in [from, to] out of the list without freeing them.
    virtual std::vector<std::unique_ptr<TData>> RemoveRange(double from, double to);
    // Refills the paint group with the bar objects of [from, to].
    void CollectVisibleObjects(double from, double to);
    // Every bar object shows the comment its key finds in the comment group again (after a
    // desktop load put the comments there).
    void ReattachCandleComments();
    // An indicator view's level lines made again from the instance's levels (its own when it
    // has its own look, else its definition's); nothing on a price view.
    void CreateIndicatorLevels();

    void SaveParams(pugi::xml_node parent) const;
    void LoadParams(const pugi::xml_node& node);

    // The name label of an indicator view, created with its text (again: only the text changes).
    // Made and freed beside the label's own code (SignalLabel.cpp), which reads the view.
    TsignalLabel& AddLabel(const std::string& text);
    TsignalLabel* Label() const { return label_.get(); }

    Tgroup& PaintGroup() { return paint_; }
    Tgroup& LevelGroup() { return levels_; }
    // The current bid and ask once a rate is known.
    std::optional<std::pair<double, double>> CurrentRates() const {
        return ratesKnown_ ? std::optional(std::pair(sell_, buy_)) : std::nullopt;
    }
    Tgroup& SeriesGroup() { return series_; }
    TlastPay& CurrentRateLine() { return *currentLine_; }
    TlastPay& HighLine() { return *highLine_; }
    TlastPay& LowLine() { return *lowLine_; }

    bool Loaded = false;
    bool Active = true;
    bool TickView = false;
    bool PriceView = false;
    bool ShowCurrentRateLine = true;
    double BoxSize = 0.0002;
    int ReversalAmount = 3;
    int PriceField = 3;
    bool BoxDefaultsPending = true;
    double RenkoBoxSize = 0;
    double KagiReversal = 0;
    bool RenkoDefaultsPending = true;
    bool KagiDefaultsPending = true;

protected:
    const TChartObjectContext& Context() const { return context_; }
    TDateTime IntervalLength() const { return intervalLength_; }
    // The time a bar of this view shows for a stored candle: its last tick's on a one-day
    // interval, else its end.
    TDateTime StoredCandleTime(const TCandleInStorage& candle) const {
        return intervalLength_ == 1.0 ? candle.LastTickTime : candle.EndTime;
    }
    virtual void ItemAdded(TData*) {}
    virtual void ItemInserted(int, TData*) {}
    virtual void BeginItemChange() {}
    virtual void EndItemChange() {}
    virtual void LastItemChanged() {}
    // Items about to be taken out of the list (and freed).
    virtual void ItemsRemoved(const std::vector<const TData*>&) {}
    virtual bool HasGraphics() const { return true; }
    virtual void BuildPointAndFigure(int) {}
    virtual void SetDefaultBoxSize() {}
    virtual void SetDefaultRenkoBox() {}
    virtual void SetDefaultKagiReversal() {}
    virtual void BuildRenko() {}
    virtual void BuildKagi() {}
    // A live rate on a box chart: the chart built again.
    virtual void BoxChartRate();

private:
    bool IsBoxChart() const;
    void LogBadTimestamp(const std::string& reason, const Tcandle* first, const Tcandle& bar) const;
    void RunAlertChecks(int newBar, double rate);
    void ChangeLastBar(const std::function<void(Tcandle&)>& change);
    void AttachStoredComment(TcAncestor& object);
    void SetPriceLines(double value);

    TChartObjectContext context_;
    Tgroup comments_, paint_, series_, levels_;
    std::unique_ptr<TlastPay> currentLine_, highLine_, lowLine_;
    struct TLabelFree {
        void operator()(TsignalLabel* label) const;
    };
    std::unique_ptr<TsignalLabel, TLabelFree> label_;
    double currentValue_ = 0;
    int32_t interval_ = 0;
    TDateTime intervalLength_ = 0; // as a date-time
    TCandleTickRule tickRule_;
    double axisStep_ = 0;
    TChartGraphType chartType_ = TChartGraphType(-1);
    IGraphicsViewOwner* owner_ = nullptr;
    bool sellRate_ = true;
    double sell_ = 0, buy_ = 0;
    bool ratesKnown_ = false;
    bool highLowShown_ = false;
    TTicCandleStorage* storage_ = nullptr;
    std::weak_ptr<const int> storageLifetime_;
};

} // namespace korvane

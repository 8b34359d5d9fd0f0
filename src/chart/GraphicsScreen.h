#pragma once
#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/OrderLooks.h"
#include "chart/PriceView.h"
#include "chart/PropertyCorrector.h"
#include "chart/SignalContainer.h"
#include "core/NotificationList.h"
#include "market/AccountChartViews.h"
#include "market/LiveRateListener.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TGraphicsScreenContainer;
class TLogicalLayer;

// The model behind one chart window: instrument, interval, side and chart type; a candle view
// and a tick view of which exactly one is active and plotted by the main pane model; the
// calculation data source each view owns; the indicator instances (SignalHolders); the five line-look
// lists; and the property corrector of the view that maps object times. The inactive view and
// the main pane model (with the active view) are owned here. Main thread only.
class TGraphicsScreen : public IGraphicsViewOwner {
public:
    TGraphicsScreen(int32_t instrumentId, TQuoteSide side, TGraphicsScreenContainer* container,
                    TChartGraphType chartType, TLogicalLayer* logicalLayer, Tlayer* layer,
                    TGridDescriptor* timeAxis, int32_t interval);
    ~TGraphicsScreen() override;
    TGraphicsScreen(const TGraphicsScreen&) = delete;
    TGraphicsScreen& operator=(const TGraphicsScreen&) = delete;

    // Detaches the active view from the old interval's storage first and binds the window's
    // mailbox to the new interval, swaps the views between ticks and candles, rebinds and
    // resets the instances. Attaching to the new storage is RebuildViews' work.
    void SetInterval(int32_t interval);
    // Attaches the active view to the candle storage again (through interval 1 for ticks).
    void RebuildViews();
    void RemoveGraphicsSet(TGraphicsSet* set);
    double GetMinAxisTime() const;
    double GetMaxAxisTime() const;
    void Detach();
    void DeactivateViews();
    pugi::xml_node SaveToXML(pugi::xml_node& parent) const;
    void LoadFromXML(const pugi::xml_node& node);
    // For every pane model: the bars show their stored comments again (after a desktop load).
    void ReattachCandleComments();

    // IGraphicsViewOwner
    void DataLoaded(TGraphicsView& view) override;
    void AfterViewUpdate(TGraphicsView& view) override;
    // Flags every chart window to repaint its data.
    void UpDate() override;
    void RefreshSignalHolders() override { SignalHolders.RefreshHolders(); }
    int32_t HighLowInterval() const override { return highLowInterval_; }
    // The interval whose high and low the price pane's overlays show (-1 none); the chart body
    // sets it, normalised against the chart's interval.
    void SetHighLowInterval(int32_t code) { highLowInterval_ = code; }
    bool HasChartWindow() const override { return Window != nullptr; }

    int32_t Interval() const { return interval_; }
    int32_t InstrumentId() const { return instrumentId_; }
    TQuoteSide Side() const { return side_; }
    TSSGraphicsView* ActiveView() const { return active_; }
    TSSGraphicsView* CandleView() const { return candle_; }
    TSSGraphicsView* TickView() const { return tick_; }
    TSHDataSource* ActiveDataSource() const { return activeSource_; }
    TGraphicsSet& MainSet() const { return *mainSet_; }
    TGraphicsSetList& GraphicsSets() { return sets_; }
    IPrimitivProtertyCorrector* Corrector() const { return corrector_.get(); }
    // Time-axis values of the interval: minimum scroll step, grid step, units per pixel.
    TDateTime MinStep = 0, GridStep = 0, UnitsPerPixel = 0;
    int ScaleFactor = 1;

    TSignalContainer SignalHolders;
    TOrderPropertyList OrderLooks;
    TPAMOrderPropertyList PAMOrderLooks;
    TOpenPositionPropertyList OpenPositionLooks;
    TSumPositionPropertyList SumPositionLooks;
    TPAMPositionPropertyList PAMPositionLooks;
    TNotificationList Notifications;
    // The window showing the model (its mailbox 0 follows the interval); set by the window.
    const void* Window = nullptr;
    std::function<void(TGraphicsScreen&)> OnDataLoaded;
    std::function<void(TGraphicsScreen&)> OnAfterUpdate;
    // The loaded objects became the panes' live objects (after each load of the data).
    std::function<void(TGraphicsScreen&)> OnObjectsChanged;
    // A load of the data ended without a single item.
    std::function<void(TGraphicsScreen&)> OnDataNotFound;

private:
    void ComputeAxisSteps();
    void MarkIndicatorViews(bool tickChart);

    TGraphicsScreenContainer* container_;
    int32_t instrumentId_;
    TQuoteSide side_;
    TChartGraphType chartType_;
    int32_t interval_;
    int32_t highLowInterval_ = 24;
    TChartObjectContext context_;
    std::unique_ptr<TGraphicsSet> mainSet_;
    TGraphicsSetList sets_;
    TSSGraphicsView* candle_ = nullptr;
    TSSGraphicsView* tick_ = nullptr;
    TSSGraphicsView* active_ = nullptr;
    std::unique_ptr<TGraphicsView> inactive_;
    TSHDataSource* activeSource_ = nullptr;
    std::unique_ptr<TPrimitivProtertyCorrector> corrector_;
};

// The registry of chart models and of every price view they create. As the market's live-rate
// listener it routes each new rate to the views of its instrument and side and refreshes every
// view's current value after a message batch; the accounts ask for that refresh too when the
// accounts they show change. One global instance; main thread only.
class TGraphicsScreenContainer final : public ILiveRateListener, public IAccountChartViews {
public:
    std::unique_ptr<TGraphicsScreen> CreateScreen(int32_t instrumentId, int32_t interval, TQuoteSide side,
                                                  TChartGraphType chartType, TLogicalLayer* logicalLayer,
                                                  Tlayer* layer, TGridDescriptor* timeAxis);
    void RemoveScreen(TGraphicsScreen* screen);
    // A new price view of the instrument, registered (the caller owns it).
    std::unique_ptr<TSSGraphicsView> CreateView(int32_t instrumentId, const TChartObjectContext& context);
    void RemoveView(TGraphicsView* view);
    void NewRate(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) override;
    void RefreshLastValues() override;
    void RefreshAccountViews() override { RefreshLastValues(); }
    int ScreenCount() const { return static_cast<int>(screens_.size()); }
    int ViewCount() const { return static_cast<int>(views_.size()); }

private:
    std::vector<TGraphicsScreen*> screens_;
    std::vector<TGraphicsView*> views_;
};

TGraphicsScreenContainer& GraphicsScreenContainer();

} // namespace korvane

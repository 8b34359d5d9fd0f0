#include "chart/GraphicsScreen.h"

#include "chart/Layers.h"
#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "core/ServerClock.h"
#include "core/XMLUtils.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"

#include <algorithm>

namespace korvane {

namespace {

void LogFailure(const char* step, const std::exception& e) {
    WriteLog(std::string("TGraphicsScreen.") + step + "  " + e.what(), "sysw", LogLevel::Always, ServerNow());
}

bool IsBoxChart(TChartGraphType type) {
    return type == TChartGraphType::PointAndFigure || type == TChartGraphType::Renko || type == TChartGraphType::Kagi;
}

} // namespace

TGraphicsScreen::TGraphicsScreen(int32_t instrumentId, TQuoteSide side, TGraphicsScreenContainer* container,
                                 TChartGraphType chartType, TLogicalLayer* logicalLayer, Tlayer* layer,
                                 TGridDescriptor* timeAxis, int32_t interval)
    : container_(container),
      instrumentId_(instrumentId),
      side_(side),
      chartType_(chartType),
      interval_(interval),
      context_{nullptr, nullptr, timeAxis, nullptr, layer, layer ? layer->Set() : nullptr} {
    ComputeAxisSteps();
    mainSet_ = std::make_unique<TGraphicsSet>(timeAxis, this, layer);
    mainSet_->LogicalLayer = logicalLayer;
    if (const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId))
        mainSet_->PriceDigits = instrument->Digits();
    sets_.Add(mainSet_.get());
    context_.PriceAxis = &mainSet_->PriceAxis();

    auto makeView = [&](TChartGraphType type, int32_t code, bool tickView) {
        auto view = container_->CreateView(instrumentId, context_);
        view->SetOwner(this);
        view->SetChartType(type);
        view->InstrumentId = instrumentId;
        view->SetName(QuoteSideText(side));
        view->SetInterVal(code);
        view->TickView = tickView;
        view->Active = false;
        return view;
    };
    auto candle = makeView(chartType, interval, false);
    auto tick = makeView(TChartGraphType::CloseLine, 0, true);
    candle_ = candle.get();
    tick_ = tick.get();
    corrector_ = std::make_unique<TPrimitivProtertyCorrector>(interval != 0 ? candle_ : tick_);
    if (interval != 0) {
        activeSource_ = &candle_->DataSource();
        inactive_ = std::move(tick);
        mainSet_->AddView(std::move(candle));
    } else {
        activeSource_ = &tick_->DataSource();
        inactive_ = std::move(candle);
        mainSet_->AddView(std::move(tick));
    }
    active_ = interval != 0 ? candle_ : tick_;
    active_->Active = true;
    SignalHolders.SetDataSource(activeSource_);
}

TGraphicsScreen::~TGraphicsScreen() {
    SignalHolders.Clear();
    if (container_) {
        container_->RemoveView(candle_);
        container_->RemoveView(tick_);
        container_->RemoveScreen(this);
    }
    // The main pane model frees the active view with its data source.
    mainSet_.reset();
    inactive_.reset();
}

void TGraphicsScreen::ComputeAxisSteps() {
    GetIntervalAxisSteps(interval_, MinStep, GridStep, IsBoxChart(chartType_) ? 12 : 4, UnitsPerPixel);
    ScaleFactor = 1;
}

void TGraphicsScreen::MarkIndicatorViews(bool tickChart) {
    for (int s = 0; s < sets_.Count(); ++s) {
        TGraphicsSet& set = *sets_.Items(s);
        for (int v = 0; v < set.ViewCount(); ++v) {
            TGraphicsView& view = *set.View(v);
            auto* holder = dynamic_cast<TSignalHolder*>(view.SignalHolder());
            if (!holder)
                continue;
            const TSignal* definition = holder->DefinitionCopy();
            view.Active = !tickChart || (definition && definition->TickCompatible);
        }
    }
}

void TGraphicsScreen::SetInterval(int32_t interval) {
    const int32_t old = interval_;
    // The old interval's holder must not keep the view as a listener.
    active_->DetachFromStorage();
    if (Window)
        KOInternalMessageHolder().MessageOf(Window, 0).Bind(instrumentId_, interval);
    interval_ = interval;
    ComputeAxisSteps();
    if (interval != 0) {
        if (old != 0) {
            candle_->Clear();
        } else {
            std::unique_ptr<TGraphicsView> tick = mainSet_->RemoveView(tick_);
            mainSet_->AddView(std::move(inactive_));
            inactive_ = std::move(tick);
            tick_->Active = false;
            candle_->Active = true;
            activeSource_ = &candle_->DataSource();
            SignalHolders.SetDataSource(activeSource_);
            MarkIndicatorViews(false);
        }
        active_ = candle_;
        active_->Loaded = false;
        candle_->SetInterVal(interval);
    } else {
        tick_->Active = true;
        candle_->Active = false;
        if (old != 0) {
            std::unique_ptr<TGraphicsView> candle = mainSet_->RemoveView(candle_);
            mainSet_->AddView(std::move(inactive_));
            inactive_ = std::move(candle);
        }
        active_ = tick_;
        activeSource_ = &tick_->DataSource();
        SignalHolders.SetDataSource(activeSource_);
        MarkIndicatorViews(true);
        active_->Loaded = false;
    }
    SignalHolders.RefreshHolders();
}

void TGraphicsScreen::RebuildViews() {
    if (interval_ == 0) {
        SetInterval(1);
        SetInterval(0);
    }
    active_->AttachToStorage();
}

void TGraphicsScreen::RemoveGraphicsSet(TGraphicsSet* set) {
    sets_.Remove(set);
}

void TGraphicsScreen::ReattachCandleComments() {
    for (int i = 0; i < sets_.Count(); ++i)
        sets_.Items(i)->ReattachCandleComments();
}

double TGraphicsScreen::GetMinAxisTime() const {
    double least = 0;
    for (int i = 0; i < sets_.Count(); ++i)
        least = i == 0 ? sets_.Items(i)->GetFirstAxisTime() : std::min(least, sets_.Items(i)->GetFirstAxisTime());
    return least;
}

double TGraphicsScreen::GetMaxAxisTime() const {
    double greatest = 0;
    for (int i = 0; i < sets_.Count(); ++i)
        greatest = i == 0 ? sets_.Items(i)->GetLastAxisTime() : std::max(greatest, sets_.Items(i)->GetLastAxisTime());
    return greatest;
}

void TGraphicsScreen::Detach() {
    if (container_) {
        container_->RemoveScreen(this);
        container_->RemoveView(candle_);
        container_->RemoveView(tick_);
    }
    candle_->DetachFromStorage();
    tick_->DetachFromStorage();
    sets_.DetachAll();
}

void TGraphicsScreen::DeactivateViews() {
    candle_->Active = tick_->Active = active_->Active = false;
}

void TGraphicsScreen::DataLoaded(TGraphicsView& view) {
    try {
        candle_->CommentGroup()->RemapTimes(corrector_.get());
    } catch (const std::exception& e) {
        LogFailure("DataLoaded", e);
    }
    for (int i = 0; i < sets_.Count(); ++i)
        try {
            if (!sets_.Items(i)->Corrector)
                sets_.Items(i)->Corrector = corrector_.get();
            sets_.Items(i)->ApplyLoadedObjects();
        } catch (const std::exception& e) {
            LogFailure("DataLoaded", e);
        }
    for (int i = 0; i < sets_.Count(); ++i)
        for (int v = 0; v < sets_.Items(i)->ViewCount(); ++v)
            sets_.Items(i)->View(v)->ChartBarsLoaded();
    for (auto* handler : {&OnObjectsChanged, &OnDataLoaded})
        if (*handler)
            try {
                (*handler)(*this);
            } catch (const std::exception& e) {
                LogFailure("DataLoaded", e);
            }
    if (view.CandleCount() <= 0 && OnDataNotFound)
        try {
            OnDataNotFound(*this);
        } catch (const std::exception& e) {
            LogFailure("DataLoaded", e);
        }
}

void TGraphicsScreen::AfterViewUpdate(TGraphicsView&) {
    if (OnAfterUpdate)
        OnAfterUpdate(*this);
}

void TGraphicsScreen::UpDate() {
    KOInternalMessageHolder().PostToAll(chartflag::NewRates);
}

pugi::xml_node TGraphicsScreen::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node e = parent.append_child("GraphicsScreen");
    candle_->SaveParams(e);
    candle_->PaintGroup().SaveCandleProperties(e);
    pugi::xml_node comments = e.append_child("Comments");
    WriteAttr(comments, "hasComments", "1");
    candle_->CommentGroup()->SaveMembers(comments, corrector_.get());
    WriteIntAttr(e, "TimeInterval", interval_);
    SignalHolders.SaveToXML(e);
    for (const TOrderPropertyList* list : {static_cast<const TOrderPropertyList*>(&OrderLooks),
                                           static_cast<const TOrderPropertyList*>(&PAMOrderLooks),
                                           static_cast<const TOrderPropertyList*>(&OpenPositionLooks),
                                           static_cast<const TOrderPropertyList*>(&SumPositionLooks),
                                           static_cast<const TOrderPropertyList*>(&PAMPositionLooks)})
        list->SaveToXML(e);
    return e;
}

void TGraphicsScreen::LoadFromXML(const pugi::xml_node& node) {
    if (node.child("TGraphicsView")) {
        candle_->LoadParams(node);
        tick_->LoadParams(node);
    }
    // A chart saved without its candle looks keeps the defaults.
    if (node.child("CandleProperties"))
        for (TGraphicsView* v : {candle_, tick_})
            v->PaintGroup().LoadCandleProperties(node);
    const pugi::xml_node comments = node.child("Comments");
    if (comments.attribute("hasComments")) {
        // The chart's own layers: the comments keep pointing at their layer.
        TLayerSet spare;
        TLayerSet& layers = context_.Layers ? *context_.Layers : spare;
        for (TGraphicsView* v : {candle_, tick_})
            v->CommentGroup()->LoadFromXML(layers, comments);
    }
    if (const pugi::xml_node list = node.child("SignalContainer")) {
        SignalHolders.SetDataSource(activeSource_);
        SignalHolders.LoadFromXML(list);
    }
    for (TOrderPropertyList* list :
         {static_cast<TOrderPropertyList*>(&OrderLooks), static_cast<TOrderPropertyList*>(&PAMOrderLooks),
          static_cast<TOrderPropertyList*>(&OpenPositionLooks), static_cast<TOrderPropertyList*>(&SumPositionLooks),
          static_cast<TOrderPropertyList*>(&PAMPositionLooks)})
        if (const pugi::xml_node looks = node.child(list->ElementName().c_str()))
            list->LoadFromXML(context_, looks);
}

std::unique_ptr<TGraphicsScreen>
TGraphicsScreenContainer::CreateScreen(int32_t instrumentId, int32_t interval, TQuoteSide side,
                                       TChartGraphType chartType, TLogicalLayer* logicalLayer, Tlayer* layer,
                                       TGridDescriptor* timeAxis) {
    auto screen = std::make_unique<TGraphicsScreen>(instrumentId, side, this, chartType, logicalLayer, layer,
                                                    timeAxis, interval);
    screens_.push_back(screen.get());
    return screen;
}

void TGraphicsScreenContainer::RemoveScreen(TGraphicsScreen* screen) {
    screens_.erase(std::remove(screens_.begin(), screens_.end(), screen), screens_.end());
}

std::unique_ptr<TSSGraphicsView> TGraphicsScreenContainer::CreateView(int32_t instrumentId,
                                                                      const TChartObjectContext& context) {
    auto view = std::make_unique<TSSGraphicsView>(context);
    view->InstrumentId = instrumentId;
    view->PriceView = true;
    view->DataSource().SetContextValue(instrumentId);
    views_.push_back(view.get());
    return view;
}

void TGraphicsScreenContainer::RemoveView(TGraphicsView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void TGraphicsScreenContainer::NewRate(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    for (TGraphicsView* v : views_)
        if (v->InstrumentId == instrumentId && v->QuoteSide() == side)
            v->ProcessNewTick(instrumentId, time, rate);
}

void TGraphicsScreenContainer::RefreshLastValues() {
    for (TGraphicsView* v : views_)
        v->RefreshLastValue();
}

TGraphicsScreenContainer& GraphicsScreenContainer() {
    static TGraphicsScreenContainer container;
    return container;
}

} // namespace korvane

/*
 * Connects indicator instances to views and panes of a chart model. AddIndicatorView puts a view
 * into a pane model and hooks the instance's row callbacks, which find that view again through the
 * chart model on each row. PlaceIndicatorInstances walks the instances and their descendants,
 * reusing a matching pane or building a new logical layer set, pane model and pane.
 */
#include "chartwin/IndicatorViews.h"

#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"

#include <cmath>

namespace korvane {

namespace {

void AppendRow(TGraphicsScreen& model, TSignalHolder& instance, TSignalData& row) {
    TGraphicsView* view = FindIndicatorView(model, instance);
    if (!view)
        return;
    const int count = view->CandleCount();
    // A row not later than the last candle means the instance restarted. For example, a last
    // candle at time T and a new row at T clear the view first. An empty view skips the check.
    if (count > 0 && view->GetCandle(count - 1)->AxisTime >= row.AxisTime) {
        // The instance computes from the first bar again: so does the view.
        view->PaintGroup().Clear(false);
        view->SeriesGroup().Clear(true);
        view->TBaseGraphicsView::Clear();
    }
    // The graphic is built on the view's stored copy, not on the instance's row.
    TSignalData* copy = view->AppendSignalData(row, &instance);
    AddSignalGraphic(view->SeriesGroup(), *view, *copy);
}

} // namespace

TGraphicsView* FindIndicatorView(TGraphicsScreen& model, const TSignalHolder& instance) {
    TGraphicsSetList& sets = model.GraphicsSets();
    // Views are compared by holder pointer; the first view in pane-model order wins.
    for (int s = 0; s < sets.Count(); ++s)
        for (int v = 0; v < sets.Items(s)->ViewCount(); ++v)
            if (TGraphicsView* view = sets.Items(s)->View(v); view->SignalHolder() == &instance)
                return view;
    return nullptr;
}

TChartObjectContext IndicatorViewContext(TGraphicsScreen& model, TGraphicsSet& set) {
    // Pens and brushes come from the candle view's series group, so indicator views share the
    // chart's look. The layer set is null when the pane model has no layer.
    Tgroup& looks = model.CandleView()->SeriesGroup();
    return {&looks.PenDepot(), &looks.BrushDepot(), set.TimeAxis(), &set.PriceAxis(),
            set.Layer(),       set.Layer() ? set.Layer()->Set() : nullptr};
}

TGraphicsView& AddIndicatorView(TGraphicsScreen& model, TGraphicsSet& set, TSignalHolder& instance) {
    auto owned = std::make_unique<TGraphicsView>(IndicatorViewContext(model, set));
    TGraphicsView& view = *owned;
    view.SetName(instance.ID);
    view.InstrumentId = model.InstrumentId();
    view.SetInterVal(model.Interval());
    view.SetSignalHolder(&instance);
    // The view is in the set before its levels are created.
    set.AddView(std::move(owned));
    view.CreateIndicatorLevels();
    TGraphicsScreen* owner = &model;
    // These replace any callbacks the instance had. They hold a raw pointer to the chart model,
    // not the view.
    instance.OnRowAdded = [owner](TSignalHolder& h, TSignalData& row) { AppendRow(*owner, h, row); };
    instance.OnRowChanged = [owner](TSignalHolder& h, TSignalData& row) {
        if (TGraphicsView* shown = FindIndicatorView(*owner, h))
            shown->UpdateSignalData(&h, row);
    };
    return view;
}

TGrFrame* FindInstancePane(TGrFrameSet& body, const TSignalHolder& instance) {
    TGrFrame* pane = nullptr;
    for (int p = 0; p < body.GetPaneCount(); ++p) {
        TGrFrame* candidate = body.GetPane(p);
        // Within a margin: a rebuilt instance has read its pane id back from text.
        const bool sameId = std::abs(candidate->UniqueID() - instance.FrameUniqueID) <= 1e-9;
        // The loop does not stop at a match, so the last matching pane is kept.
        if (sameId && (candidate->SignalValueType() == instance.SignalValueType || !instance.Standard))
            pane = candidate;
    }
    return pane;
}

void PlaceIndicatorInstances(TGrFrameSet& body, TGraphicsScreen& model, TLayerContainer& layers) {
    // A flat list: each top-level instance, then its descendants.
    std::vector<TSignalHolder*> instances;
    for (int i = 0; i < model.SignalHolders.Count(); ++i) {
        TSignalHolder* top = model.SignalHolders.Items(i);
        instances.push_back(top);
        top->CollectDescendants(instances);
    }
    for (TSignalHolder* instance : instances) {
        TGrFrame* pane = FindInstancePane(body, *instance);
        if (pane && pane->FirstGraphicsSet()) {
            AddIndicatorView(model, *pane->FirstGraphicsSet(), *instance);
            continue;
        }
        // No usable pane: a new pane model is registered with the chart model before its view is
        // added, so rows can find the view through the model.
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->Layers = &layers;
        auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), &model, body.Layers().FirstLayer());
        set->LogicalLayer = layers.FirstLogicalLayer();
        model.GraphicsSets().Add(set.get());
        AddIndicatorView(model, *set, *instance);
        contents->AddGraphicsSet(std::move(set));
        const int16_t valueType = static_cast<int16_t>(instance->SignalValueType);
        // The value type is cut to 16 bits; zero gives the fixed kind 0xFFFF.
        const uint32_t kind = valueType != 0 ? static_cast<uint32_t>(valueType) : 0xFFFF;
        // AddPane may return null, and then no autosize is switched.
        if (TGrFrame* added = body.AddPane(kind, valueType, std::move(contents), instance->FrameUniqueID))
            added->ToggleAutoSize();
    }
}

} // namespace korvane

/*
 * Puts a trading system's outputs onto a pane as mirror views in the pane's first graphics set,
 * and later finds, updates, rebuilds or removes them by instance id. Every lookup goes through
 * ForEachMirror, which picks that set's views by their dynamic type, so other views are never
 * touched. Creating and updating ask IChartTradingSystems for the instance's source. Without that
 * service, or without a chart model, they do nothing.
 */
#include "chartwin/PaneMirrors.h"

#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/MirrorGraphicsView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/IndicatorViews.h"
#include "core/Seam.h"

namespace korvane {

namespace {

// Mirrors are made in the pane's first model only.
template <class Visit> void ForEachMirror(const TGrFrame& pane, Visit visit) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    // Without a first set the loop runs zero times.
    for (int v = 0; set && v < set->ViewCount(); ++v)
        if (auto* mirror = dynamic_cast<TMirrorGraphicsView*>(set->View(v)))
            visit(*set, *mirror);
}

} // namespace

TMirrorGraphicsView* CreateMirroredInstance(TGrFrame& pane, const std::string& instanceId,
                                            const std::string& frameId) {
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    TGraphicsSet* set = pane.FirstGraphicsSet();
    TGraphicsScreen* model = set ? set->Owner() : nullptr;
    // A chart model is needed, and it must also have a candle view.
    if (!systems || !model || !model->CandleView())
        return nullptr;
    const IChartTradingSystems::TMirrorSource source = systems->MirrorSource(instanceId, frameId);
    // An instance that is not running, or that has no outputs for that frame, yields null before
    // anything is built.
    if (!source.Instance || source.Outputs.empty())
        return nullptr;
    auto instance = std::make_unique<TSHforIF>(*source.Instance, instanceId, source.Outputs);
    // The caption is copied out before the instance is moved into the view.
    const std::string caption = instance->CaptionText;
    auto owned = std::make_unique<TMirrorGraphicsView>(IndicatorViewContext(*model, *set), *model,
                                                       std::move(instance));
    // The reference is taken before ownership moves to the set. It stays usable because moving the
    // unique_ptr does not move the view itself.
    TMirrorGraphicsView& view = *owned;
    view.FrameId = frameId;
    view.AddLabel(caption);
    set->AddView(std::move(owned));
    // Rows are copied into the new view only when the source has an output view.
    if (source.OutputView)
        view.MirrorFrom(*source.OutputView);
    return &view;
}

void RemoveMirroredInstances(TGrFrame& pane, const std::string& instanceId) {
    // Matches are collected first and removed after the walk, because removing views inside
    // ForEachMirror would change the view indices it is still looping over.
    std::vector<std::pair<TGraphicsSet*, TMirrorGraphicsView*>> found;
    ForEachMirror(pane, [&](TGraphicsSet& set, TMirrorGraphicsView& view) {
        if (view.InstanceId == instanceId)
            found.emplace_back(&set, &view);
    });
    if (found.empty())
        return;
    // No selection keeps a line that is about to go.
    RemoveIndicatorLinesFromSelection(pane);
    for (auto [set, view] : found)
        set->RemoveView(view).reset();
    // The price axis is fitted again after the lines are gone.
    pane.FitPriceAxis();
}

void UpdateMirroredInstances(TGrFrame& pane, const std::string& instanceId) {
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!systems || !pane.Body())
        return;
    ForEachMirror(pane, [&](TGraphicsSet&, TMirrorGraphicsView& view) {
        // Views of other instances and inactive views are skipped.
        if (view.InstanceId != instanceId || !view.Active)
            return;
        const IChartTradingSystems::TMirrorSource source = systems->MirrorSource(instanceId, view.FrameId);
        // A source without an instance leaves this view unchanged.
        if (!source.Instance)
            return;
        view.Instance().UpdateFromSystem(*source.Instance);
        view.AddLabel(view.Instance().CaptionText);
    });
}

void RefreshMirroredViews(TGrFrame& pane, const std::string& instanceId) {
    ForEachMirror(pane, [&](TGraphicsSet&, TMirrorGraphicsView& view) {
        if (view.InstanceId == instanceId)
            view.Rebuild();
    });
}

TMirrorGraphicsView* FindMirrorView(const TGrFrame& pane, const std::string& instanceId) {
    TMirrorGraphicsView* first = nullptr;
    ForEachMirror(pane, [&](TGraphicsSet&, TMirrorGraphicsView& view) {
        // Only the first match is kept; later matches are ignored.
        if (!first && view.InstanceId == instanceId)
            first = &view;
    });
    return first;
}

} // namespace korvane

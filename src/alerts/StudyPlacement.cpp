/*
 * Finds, offers and fills the panes of a chart body for indicator instances. CandidatePane,
 * FirstPriceKindPane and PaneChoices compare panes by the low 16 bits of their kind.
 * ShowInstanceOnChart puts a view of a compiled instance on a chosen pane, or on a new pane it
 * builds with its own graphics set, then refreshes the window's managed entries, moves the
 * instance under a parent when asked, starts it and wakes its data source. ListIndicatorInstances
 * walks every pane's logical layer sets and collects the views whose signal holder is an instance.
 */
#include "alerts/StudyPlacement.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/IndicatorViews.h"
#include "core/Dictionary.h"

namespace korvane {

namespace {

// Only the low 16 bits take part in comparisons, so a kind of 0x00010003 counts as kind 3.
uint32_t PaneKind(const TGrFrame& pane) {
    return pane.Kind() & 0xFFFF;
}

} // namespace

TGrFrame* CandidatePane(const TGrFrameSet& body, const TSignal& definition) {
    // A non-standard definition takes the first pane whatever its kind; an empty body gives null.
    if (!definition.Standard)
        return body.GetPaneCount() > 0 ? body.GetPane(0) : nullptr;
    TGrFrame* found = nullptr;
    // The loop does not stop at a match: with panes of kinds 0, 3 and 3 and value type 3, the pane
    // at index 2 is returned.
    for (int i = 0; i < body.GetPaneCount(); ++i)
        if (PaneKind(*body.GetPane(i)) == static_cast<uint32_t>(definition.SignalValueType))
            found = body.GetPane(i);
    return found;
}

TGrFrame* FirstPriceKindPane(const TGrFrameSet& body) {
    for (int i = 0; i < body.GetPaneCount(); ++i)
        if (PaneKind(*body.GetPane(i)) == panekind::Price)
            return body.GetPane(i);
    return nullptr;
}

std::vector<TPaneChoice> PaneChoices(const TGrFrameSet& body, const TSignal& definition) {
    std::vector<TPaneChoice> choices;
    // Counts only the non-price panes that are offered, so skipped panes leave no gap: panes of
    // kinds price, trading system and 3 give "Price Frame" and "Frame 1".
    int number = 0;
    for (int i = 0; i < body.GetPaneCount(); ++i) {
        TGrFrame* pane = body.GetPane(i);
        const uint32_t kind = PaneKind(*pane);
        if (kind == panekind::TradingSystem || kind == panekind::TradingSystemOutput)
            continue;
        // This filter reads the pane's own value type, not its kind as CandidatePane does.
        if (definition.Standard && pane->SignalValueType() != definition.SignalValueType)
            continue;
        const std::string caption = kind == panekind::Price
                                        ? Dictionary().TextById(40210, "Price Frame")
                                        : Dictionary().TextById(40211, "Frame") + " " + std::to_string(++number);
        choices.push_back({pane, caption});
    }
    return choices;
}

void ShowInstanceOnChart(TGraphBase_Window& window, TSignalHolder& instance, const TSignal& definition,
                         TGrFrame* target, TSignalHolder* parent) {
    TGrFrameSet* body = window.Body();
    TGraphicsScreen* model = window.ChartModel();
    TGrFrame* price = body ? body->GetPricePane() : nullptr;
    // Returns before any change, so the instance is neither placed nor started.
    if (!body || !model || !price || !price->FirstGraphicsSet() || !model->CandleView())
        return;
    // A target without a graphics set is handled like no target, and a new pane is made.
    if (target && target->FirstGraphicsSet()) {
        instance.FrameUniqueID = target->UniqueID();
        AddIndicatorView(*model, *target->FirstGraphicsSet(), instance);
    } else {
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->Layers = &window.LayerContainer();
        auto set = std::make_unique<TGraphicsSet>(&body->TimeAxis(), model, body->Layers().FirstLayer());
        set->LogicalLayer = window.LayerContainer().FirstLogicalLayer();
        // The model lists the set and the view is added while the unique_ptr still owns it; only
        // then is ownership moved into the contents.
        model->GraphicsSets().Add(set.get());
        AddIndicatorView(*model, *set, instance);
        contents->AddGraphicsSet(std::move(set));
        const auto valueType = static_cast<int16_t>(definition.SignalValueType);
        // The value type is cut to 16 bits first; value type 3 gives kind 3, and value type 0
        // gives kind 0xFFFF, not the price kind 0.
        const uint32_t kind = valueType != 0 ? static_cast<uint32_t>(valueType) : 0xFFFF; // a price-valued pane of its own
        // When no pane is added, FrameUniqueID keeps whatever value it had.
        if (TGrFrame* added = body->AddPaneWithNewId(kind, valueType, std::move(contents))) {
            instance.FrameUniqueID = added->UniqueID();
            added->ToggleAutoSize();
        }
    }
    // The navigator's entries of the chart follow its new contents.
    window.DeactivateManaged();
    window.ActivateManaged();
    // The instance moves from its container to the parent only when it is not already the parent's
    // child and has a container to leave.
    if (parent && instance.Parent() != parent && instance.Container)
        parent->AddChild(instance.Container->RemoveSignalHolder(&instance));
    // Started only after it has a view and, where a pane was made, its pane id.
    instance.Start();
    if (TSHDataSource* source = instance.DataSource())
        source->WakeWorker();
    body->RefreshDefault();
}

std::vector<TStudyDescriptor> ListIndicatorInstances(const TGrFrameSet& body) {
    std::vector<TStudyDescriptor> studies;
    for (int p = 0; p < body.GetPaneCount(); ++p) {
        TGrFrame* pane = body.GetPane(p);
        if (TLogicalLayerSet* sets = pane->LogicalLayerSet())
            for (int s = 0; s < sets->Count(); ++s)
                for (int v = 0; v < sets->Items(s)->ViewCount(); ++v) {
                    TGraphicsView* view = sets->Items(s)->View(v);
                    // Views whose signal holder is not a TSignalHolder are skipped, as are panes
                    // without a logical layer set.
                    if (auto* instance = dynamic_cast<TSignalHolder*>(view->SignalHolder()))
                        studies.push_back({pane, instance, view});
                }
    }
    return studies;
}

} // namespace korvane

// Deleting from a chart body: every pane's selection, indicator instances with their views on
// every pane, and the indicator panes left without a shown view.
#include "chart/CandleView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/SignalContainer.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"
#include "core/DetailedLog.h"

#include <QTimer>

#include <algorithm>

namespace korvane {

namespace {

TSignalHolder* InstanceOfLine(const TBg* object) {
    const auto* item = dynamic_cast<const TGrSignal*>(object);
    const TBaseGraphicsView* view = item ? item->View() : nullptr;
    return view ? dynamic_cast<TSignalHolder*>(view->SignalHolder()) : nullptr;
}

bool Listed(const std::vector<TSignalHolder*>& list, const TSignalHolder* instance) {
    return std::find(list.begin(), list.end(), instance) != list.end();
}

} // namespace

void RemoveIndicatorLinesFromSelection(TGrFrame& pane) {
    Tgroup* selection = pane.Mouse().Selection();
    if (!selection)
        return;
    std::vector<TBg*> lines;
    for (TBg* object : selection->Members())
        if (object->Is(TChartObjectKind::IndicatorLine))
            lines.push_back(object);
    for (TBg* object : lines)
        selection->Remove(object, false);
}

std::vector<TSignalHolder*> PaneInstances(const TGrFrame& pane) {
    std::vector<TSignalHolder*> instances;
    if (TLogicalLayerSet* sets = pane.LogicalLayerSet())
        for (int s = 0; s < sets->Count(); ++s)
            for (int v = 0; v < sets->Items(s)->ViewCount(); ++v)
                if (auto* instance = dynamic_cast<TSignalHolder*>(sets->Items(s)->View(v)->SignalHolder());
                    instance && !Listed(instances, instance))
                    instances.push_back(instance);
    return instances;
}

std::optional<TPaneMouseHooks::TIndicatorRef> IndicatorOfLine(TBg* line) {
    TSignalHolder* instance = InstanceOfLine(line);
    if (!instance)
        return std::nullopt;
    const auto* view = static_cast<const TGraphicsView*>(static_cast<TGrSignal*>(line)->View());
    const TsignalLabel* label = dynamic_cast<const TGraphicsView*>(view) ? view->Label() : nullptr;
    // Indicator orders come with the trading systems; until then no indicator has any.
    return TPaneMouseHooks::TIndicatorRef{instance, label ? label->Caption : instance->GetParamsText(),
                                          false};
}

void TGrFrameSet::DeleteSelectedObjects() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->Mouse().DeleteSelectedObjects();
    RemoveEmptyIndicatorPanes();
}

void TGrFrameSet::RemoveInstances(std::vector<TSignalHolder*> instances) {
    // A trading system's lines go only when the system leaves the chart.
    std::erase_if(instances, [](const TSignalHolder* instance) { return instance->IsTradingSystem(); });
    // No pane keeps an indicator line selected: the lines of these instances are about to go.
    for (int i = 0; i < GetPaneCount(); ++i)
        RemoveIndicatorLinesFromSelection(*GetPane(i));
    const size_t listed = instances.size();
    for (size_t i = 0; i < listed; ++i) {
        std::vector<TSignalHolder*> descendants;
        instances[i]->CollectDescendants(descendants);
        for (TSignalHolder* d : descendants)
            if (!Listed(instances, d))
                instances.push_back(d);
    }
    for (int i = 0; i < GetPaneCount(); ++i)
        if (TLogicalLayerSet* sets = GetPane(i)->LogicalLayerSet())
            sets->RemoveIndicatorViews(instances, false);
    // A descendant goes with its listed ancestor.
    for (TSignalHolder* instance : instances) {
        const bool underListed = std::any_of(instances.begin(), instances.end(), [&](TSignalHolder* other) {
            return other != instance && other->HasDescendant(instance);
        });
        if (underListed)
            continue;
        try {
            instance->Stop();
            if (TSignalHolder* parent = instance->Parent())
                parent->RemoveChild(instance).reset();
            else if (instance->Container)
                instance->Container->RemoveSignalHolder(instance).reset();
        } catch (const std::exception& e) {
            LogFailure("RemoveInstances", e);
        }
    }
    // The pane that asked may be in the middle of its mouse handler: its removal waits.
    QTimer::singleShot(0, this, [this] { RemoveEmptyIndicatorPanes(); });
    RepaintPanes();
}

void TGrFrameSet::RemoveEmptyIndicatorPanes() {
    std::vector<TGrFrame*> empty;
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame* pane = GetPane(i);
        const uint32_t kind = pane->Kind() & 0xFFFF;
        if (kind == panekind::Price || kind == panekind::TradingSystem || pane == GetPricePane())
            continue;
        bool shown = false;
        if (TLogicalLayerSet* sets = pane->LogicalLayerSet())
            for (int s = 0; s < sets->Count() && !shown; ++s)
                for (int v = 0; v < sets->Items(s)->ViewCount() && !shown; ++v)
                    shown = sets->Items(s)->View(v)->Active;
        if (!shown)
            empty.push_back(pane);
    }
    for (TGrFrame* pane : empty)
        RemovePane(pane);
}

} // namespace korvane

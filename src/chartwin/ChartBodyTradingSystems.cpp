/*
 * Keeps the chart body's panes in step with the trading systems attached to its price pane.
 * ApplyTradingSystemChange clears pane selections and then either rebuilds mirrored views on every
 * pane or detaches, or strips symbols from, the affected instances on price panes.
 * PostTradingSystemPaneChecks queues CheckTradingSystemPane and then SyncTradingSystemPanes to run
 * later on the event loop. The sync removes output panes whose system or frame is gone, rebuilds
 * mirror views whose output names changed, and adds an output pane for each frame id other than
 * "0" that has none. Output panes are identified by their TSIndicatorOutPutTSID and
 * TSIndicatorOutPutFrameID, which AddTradingSystemOutputPane sets and the pane's XML save writes.
 */
#include "chart/MirrorGraphicsView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/PaneMirrors.h"
#include "chartwin/PaneMouse.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "script/SignalList.h"

#include <QMetaObject>

#include <algorithm>
#include <set>
#include <utility>

namespace korvane {

namespace {

// Value type given to AddPaneForNewModel for trading-system output panes.
constexpr int16_t OutputPaneValueType = 23;
constexpr int16_t TrendPaneValueType = -2;
// One millisecond in days (1/86 400 000), the step by which a clashing pane id is bumped.
constexpr double Millisecond = 1.0 / 86400000.0;

bool IsOutputPane(const TGrFrame& pane) {
    // Only the low 16 bits of Kind() hold the pane kind, so the higher bits are masked off before
    // comparing.
    return (pane.Kind() & 0xFFFF) == panekind::TradingSystemOutput;
}

// The var names of the outputs a mirror shows, and of those the instance shows on that frame now.
std::vector<std::string> MirroredNames(const TMirrorGraphicsView& view) {
    std::vector<std::string> names;
    for (int i = 0; i < view.Instance().GetOutputCount(); ++i)
        names.push_back(view.Instance().GetOutputVarName(i));
    return names;
}

std::vector<std::string> WantedNames(const IChartTradingSystems::TMirrorSource& source) {
    std::vector<std::string> names;
    // Only the indices listed in source.Outputs, in their order, so this equals MirroredNames only
    // when both the names and their order match.
    for (int i : source.Outputs)
        names.push_back(source.Instance->GetOutputVarName(i));
    return names;
}

} // namespace

// With byDefinition, every instance of definitionId on each price pane is handled; otherwise only
// instanceId. ResetMirroredViews ignores both and works on every pane.
void TGrFrameSet::ApplyTradingSystemChange(bool byDefinition, const std::string& definitionId,
                                           const std::string& instanceId, TTradingSystemChange change) {
    if (change == TTradingSystemChange::ResetMirroredViews) {
        for (int i = 0; i < GetPaneCount(); ++i) {
            GetPane(i)->Mouse().ClearSelection();
            RefreshMirroredViews(*GetPane(i), instanceId);
        }
        return;
    }
    for (int i = 0; i < GetPaneCount(); ++i) {
        TGrFrame& pane = *GetPane(i);
        // Only price panes are handled here.
        if ((pane.Kind() & 0xFFFF) != panekind::Price)
            continue;
        const std::vector<std::string> work =
            byDefinition ? pane.TradingSystems().InstancesOfSystem(definitionId) : std::vector{instanceId};
        for (const std::string& id : work) {
            pane.Mouse().ClearSelection();
            // Remove detaches the instance; any other change only removes its symbols and leaves
            // it attached.
            if (change == TTradingSystemChange::Remove)
                pane.TradingSystems().Detach(id);
            else
                pane.TradingSystems().RemoveSymbols(id);
        }
    }
}

// Rebuilds the mirrors of one instance on every pane, then repaints once at the end.
void TGrFrameSet::UpdateTradingSystemInfo(const std::string& instanceId) {
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateMirroredInstances(*GetPane(i), instanceId);
    RepaintPanes();
}

TGrFrame* TGrFrameSet::AddTradingSystemOutputPane(const std::string& instanceId, const std::string& frameId) {
    // Panes made in one step still get ids of their own.
    double id = Now();
    // Two panes made in the same millisecond: the second finds its id taken and moves one
    // millisecond on, and keeps moving until the id is free.
    while (IndexOfPaneById(id) >= 0)
        id += Millisecond;
    TGrFrame* pane = AddPaneForNewModel(panekind::TradingSystemOutput, OutputPaneValueType, id);
    if (!pane)
        return nullptr;
    // Set before mirroring, because SyncTradingSystemPanes matches output panes to systems by
    // these two fields.
    pane->TradingSystems().TSIndicatorOutPutFrameID = frameId;
    pane->TradingSystems().TSIndicatorOutPutTSID = instanceId;
    CreateMirroredInstance(*pane, instanceId, frameId);
    pane->ToggleAutoSize();
    pane->ApplyRefreshFlags(4);
    // Null when AddPaneForNewModel made no pane.
    return pane;
}

TGrFrame* TGrFrameSet::AddTrendPane() {
    // Unlike output panes, the id is Now() as it is, with no check for a clash.
    TGrFrame* pane = AddPaneForNewModel(panekind::TradingSystem, TrendPaneValueType, Now());
    if (pane)
        pane->ToggleAutoSize();
    return pane;
}

void TGrFrameSet::PostTradingSystemPaneChecks() {
    // The QPointer turns null if the body is destroyed before the queued call runs, and it is
    // checked again before the second call.
    QPointer<TGrFrameSet> guard(this);
    // Queued, so both checks run on a later pass of the event loop, not inside the caller.
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (guard)
                guard->CheckTradingSystemPane();
            if (guard)
                guard->SyncTradingSystemPanes();
        },
        Qt::QueuedConnection);
}

void TGrFrameSet::CheckTradingSystemPane() {
    // A failure is logged and not passed on; a throw in the removal also skips
    // ArrangeTradingSystemPanes.
    try {
        const TGrFrame* price = GetPricePane();
        if (!price || price->TradingSystems().CountTrendSystems() == 0)
            RemoveTradingSystemPane();
        ArrangeTradingSystemPanes();
    } catch (const std::exception& e) {
        LogFailure("Checking the chart's trend pane", e);
    }
}

void TGrFrameSet::SyncTradingSystemPanes() {
    TGrFrame* price = GetPricePane();
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    // With no price pane or no registered IChartTradingSystems, nothing is synced or repainted.
    if (!price || !systems)
        return;
    std::vector<std::string> attached = price->TradingSystems().AttachedIds();
    // Sorted so that isAttached can use a binary search.
    std::sort(attached.begin(), attached.end());
    const auto isAttached = [&](const std::string& id) {
        return std::binary_search(attached.begin(), attached.end(), id);
    };
    // Asks the systems afresh on every call; nothing is cached.
    const auto framesOf = [&](const std::string& id) { return systems->IndicatorFrames(id); };
    const auto hasFrame = [&](const std::string& id, const std::string& frame) {
        const std::vector<std::string> frames = framesOf(id);
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    };

    // Output panes of systems or frames that went.
    for (int i = GetPaneCount() - 1; i >= 1; --i) {
        // Walked from the last pane down to index 1, so that removing a pane does not shift the
        // panes still to visit. Pane 0 is never checked.
        TGrFrame* pane = GetPane(i);
        const TPaneTradingSystems& own = pane->TradingSystems();
        // Removed when its instance is no longer attached to the price pane, or when its frame is
        // no longer among that instance's indicator frames.
        if (IsOutputPane(*pane) &&
            (!isAttached(own.TSIndicatorOutPutTSID) || !hasFrame(own.TSIndicatorOutPutTSID, own.TSIndicatorOutPutFrameID)))
            RemovePane(pane);
    }
    // Lines whose outputs changed are made again.
    const auto remirror = [&](TGrFrame& pane, const std::string& id, const std::string& frame) {
        const IChartTradingSystems::TMirrorSource source = systems->MirrorSource(id, frame);
        const TMirrorGraphicsView* view = FindMirrorView(pane, id);
        // With no instance, nothing is wanted, so an existing view is only removed.
        const std::vector<std::string> wanted = source.Instance ? WantedNames(source) : std::vector<std::string>{};
        if (view && MirroredNames(*view) == wanted)
            return;
        if (view)
            RemoveMirroredInstances(pane, id);
        // A view showing {a, b} where {a} is wanted is removed and made again; if nothing is
        // wanted, it is only removed.
        if (!wanted.empty())
            CreateMirroredInstance(pane, id, frame);
    };
    // Holds the (instance, frame) pairs that already have an output pane. A pair emplaced by the
    // last loop adds a pane only the first time, so each frame gets one pane.
    std::set<std::pair<std::string, std::string>> shown;
    for (int i = 1; i < GetPaneCount(); ++i)
        if (TGrFrame* pane = GetPane(i); IsOutputPane(*pane)) {
            const TPaneTradingSystems& own = pane->TradingSystems();
            // Only panes that already hold a mirror of their instance are remirrored, but every
            // output pane is recorded in shown.
            if (FindMirrorView(*pane, own.TSIndicatorOutPutTSID))
                remirror(*pane, own.TSIndicatorOutPutTSID, own.TSIndicatorOutPutFrameID);
            shown.emplace(own.TSIndicatorOutPutTSID, own.TSIndicatorOutPutFrameID);
        }
    // The price pane mirrors each attached instance under frame "0", which never gets an output
    // pane of its own.
    if ((price->Kind() & 0xFFFF) == panekind::Price)
        for (const std::string& id : attached)
            remirror(*price, id, "0");
    // A pane for every frame id that has none.
    for (const std::string& id : attached)
        for (const std::string& frame : framesOf(id))
            if (frame != "0" && shown.emplace(id, frame).second)
                AddTradingSystemOutputPane(id, frame);

    // After panes were added or removed, the panes refresh, the price axes refit and the time grid
    // and rule are rebuilt before the final repaint.
    RefreshPanes(4);
    FitPriceAxes();
    BuildTimeGrid();
    RepaintTimeRule();
    RepaintPanes();
}

} // namespace korvane

/*
 * Ties the pane's regression lines to the items they fit: the main view's bars, or the output of
 * the indicator instance named by the line's SignalInstanceId. RegressionView finds that view, and
 * RegressionItemAt finds the item nearest to a pixel column. RefitRegressionLine uses both at the
 * line's range ends. RefitRegressionLinesAndAlerts does this for every line after data changes and
 * also moves drawing-tool alert starts to the newest bar.
 */
#include "chartwin/PaneRegression.h"

#include "chart/BgWithAlert.h"
#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartPane.h"
#include "script/DataContainers.h"

namespace korvane {

namespace {

constexpr int FollowsOutput = 100;

const TSignalHolder* InstanceOfView(const TGraphicsView& view) {
    // Null for a view whose holder is not a TSignalHolder.
    return dynamic_cast<const TSignalHolder*>(view.SignalHolder());
}

} // namespace

TGraphicsView* RegressionView(const TGrFrame& pane, const TRegrLine& line) {
    // An empty instance id means the line fits the main view's bars.
    if (line.SignalInstanceId.empty())
        return pane.GetGraphicsView();
    TGraphicsSet* set = pane.FirstGraphicsSet();
    for (int i = 0; set && i < set->ViewCount(); ++i)
        if (const TSignalHolder* instance = InstanceOfView(*set->View(i));
            instance && instance->TimeID == line.SignalInstanceId)
            return set->View(i);
    // Null when no view of the first set carries that instance's TimeID, and likewise when the
    // pane has no set.
    return nullptr;
}

void BindRegressionToIndicator(const TGrFrame& pane, TRegrLine& line) {
    const TGraphicsView* view = LastShownIndicatorView(pane);
    const TSignalHolder* instance = view ? InstanceOfView(*view) : nullptr;
    // Nothing is bound without a shown indicator instance that has an id and at least one output.
    if (!instance || instance->TimeID.empty() || instance->GetOutputCount() == 0)
        return;
    line.SignalInstanceId = instance->TimeID;
    line.SignalName = instance->GetOutputVarName(0);
    // RegressionKind is set to FollowsOutput as it stands.
    line.RegressionKind = FollowsOutput;
}

std::optional<TNearestBar> RegressionItemAt(const TGrFrame& pane, const TRegrLine& line, int x) {
    const TGraphicsView* view = RegressionView(pane, line);
    if (!view || !pane.TimeAxis())
        return std::nullopt;
    if (line.SignalInstanceId.empty())
        return NearestCandle(*view, *pane.TimeAxis(), x);
    std::optional<TNearestBar> point = NearestSignalPoint(*view, *pane.TimeAxis(), x);
    if (point)
        point->Index = view->CandleCount() - 1 - point->Index;
    return point;
}

void RefitRegressionLine(const TGrFrame& pane, TRegrLine& line) {
    TGraphicsView* view = RegressionView(pane, line);
    if (!view || !pane.TimeAxis())
        return;
    const auto [t0, t1] = line.RangeTimes();
    const auto a = RegressionItemAt(pane, line, pane.TimeAxis()->ValueToPixel(t0));
    const auto b = RegressionItemAt(pane, line, pane.TimeAxis()->ValueToPixel(t1));
    // The line is fitted only when both range ends found an item. Otherwise it keeps its previous
    // fit.
    if (a && b)
        line.SetDataRange(a->Index, b->Index, &view->SeriesGroup().Members());
}

void RefitRegressionLinesAndAlerts(TGrFrame& pane) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set)
        return;
    const TGraphicsView* main = pane.GetGraphicsView();
    const Tcandle* last = main ? main->GetLastElement() : nullptr;
    const Tgroup& objects = set->UserObjects();
    for (TRegrLine* line : objects.MembersOfClass<TRegrLine>())
        RefitRegressionLine(pane, *line);
    if (!last)
        return;
    // Thousands of trade lines are tools that may carry an alert: they are looked at again only
    // when the members, the newest bar or an alert changed since every alert was found started.
    const TGrFrame::TAlertStartsStamp stamp{objects.Revision(), last->AxisTime, TBgWithAlert::AlertChanges()};
    // Equal to the stamp of the last pass, so no member, newest bar or alert has changed and the
    // scan is skipped.
    if (pane.AlertStartsFor == stamp)
        return;
    for (TBgWithAlert* tool : objects.MembersOfClass<TBgWithAlert>())
        if (tool->Alert() && tool->AlertStartTime != last->AxisTime)
            tool->SetAlertStartTime(last->AxisTime);
    // The stamp is taken again after the loop rather than reusing stamp, so any revision or
    // alert-counter change the loop itself causes counts as already seen.
    pane.AlertStartsFor = {objects.Revision(), last->AxisTime, TBgWithAlert::AlertChanges()};
}

void RemoveRegressionLinesOf(TGrFrame& pane, Tgroup* selection, const std::string& instanceId) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set || instanceId.empty())
        return;
    // Matching lines are collected first and removed afterwards, so the group's member list is not
    // changed while it is being walked.
    std::vector<TBg*> bound;
    for (TBg* object : set->UserObjects().Members())
        if (auto* line = dynamic_cast<TRegrLine*>(object); line && line->SignalInstanceId == instanceId)
            bound.push_back(line);
    for (TBg* line : bound) {
        // The line leaves the selection before the set removes it with true, the removal the
        // header describes as freeing it.
        if (selection)
            selection->Remove(line, false);
        set->UserObjects().Remove(line, true);
    }
}

} // namespace korvane

/*
 * Gives drawing tools that carry alerts an alert on the chart's instrument, side and interval, and
 * refreshes the alerts of the pane's working objects.
 */
#include "chart/BgWithAlert.h"
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chartwin/PaneHost.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "script/DataContainers.h"

namespace korvane {

void TGrFrame::ArmDrawnTool(TBg& object, int32_t count) {
    auto* tool = dynamic_cast<TBgWithAlert*>(&object);
    const TGraphBase_Window* window = host_ ? host_->OwnerWindow() : nullptr;
    if (!tool || !window)
        return;
    const TGraphicsScreen* model = host_->ChartModel();
    // The chart model's side, when there is a model, wins over the window's.
    tool->CreateAlert(window->InstrumentId(), model ? model->Side() : window->Side(), window->Interval(),
                      count);
    tool->TakeDefaultAlertMode();
    // The alert starts at the last bar's axis time; with no view or no bars, no start time is set.
    if (const TGraphicsView* view = GetGraphicsView())
        if (const Tcandle* last = view->GetLastElement())
            tool->SetAlertStartTime(last->AxisTime);
}

void TGrFrame::RefreshSelectedAlerts() {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    for (TBg* object : set->WorkingObjects().Members())
        if (auto* tool = dynamic_cast<TBgWithAlert*>(object))
            tool->RefreshAlert();
}

} // namespace korvane

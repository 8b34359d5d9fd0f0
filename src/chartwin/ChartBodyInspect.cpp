// The chart body's side of the "Inspect" data window: what lies under a column of the chart.
#include "chart/CandleView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DataWindow.h"
#include "chartwin/PaneCursorStatus.h"
#include "chartwin/PaneLookups.h"
#include "core/Seam.h"
#include "script/DataContainers.h"

namespace korvane {

// Clears items first, so a false return (no price pane) hands back an empty list. Otherwise the
// price pane's nearest bar at column x comes first, when the pane has both a view and a time axis.
// The signal points of every pane at x follow, in pane order.
bool TGrFrameSet::CollectDataAt(int x, std::vector<const TData*>& items) const {
    items.clear();
    const TGrFrame* price = GetPricePane();
    if (!price)
        return false;
    if (const TGraphicsView* view = price->GetGraphicsView(); view && price->TimeAxis())
        if (auto bar = NearestBar(*view, *price->TimeAxis(), x))
            items.push_back(bar->Item);
    for (int i = 0; i < GetPaneCount(); ++i)
        for (const TNearestBar& point : SignalPointsAt(*GetPane(i), x))
            items.push_back(point.Item);
    return true;
}

// Does nothing when no data window is registered. A shown window is hidden. Otherwise the window
// opens for the price pane's chart type and is filled at once with that pane's last bar.
void TGrFrameSet::ToggleDataWindow() {
    IDataWindow* window = Seam<IDataWindow>();
    if (!window)
        return;
    if (window->Shown()) {
        window->HideInspect();
        return;
    }
    TGrFrame* price = GetPricePane();
    if (!price)
        return;
    window->ShowInspect(PaneChartType(*price));
    ShowLastBarInDataWindow(*price);
}

} // namespace korvane

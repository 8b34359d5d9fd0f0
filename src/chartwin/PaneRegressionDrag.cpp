#include "chartwin/PaneRegressionDrag.h"

#include "chart/CandleView.h"
#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneLookups.h"

namespace korvane {

bool DragRegressionLine(TGrFrame& pane, Tgroup& selection, TPoint from, TPoint to) {
    TGraphicsView* view = pane.GetGraphicsView();
    auto* line = selection.Count() == 1 ? dynamic_cast<TRegrLine*>(selection.Items(0)) : nullptr;
    if (!line || !view || !pane.TimeAxis() || !line->SignalInstanceId.empty())
        return false;
    line->MoveByPixels({double(from.x), double(from.y)}, {double(to.x), double(to.y)});
    const auto [time0, time1] = line->RangeTimes();
    const TGridDescriptor& axis = *pane.TimeAxis();
    const auto first = NearestCandle(pane, axis.ValueToPixel(time0));
    const auto last = NearestCandle(pane, axis.ValueToPixel(time1));
    if (first && last)
        line->SetDataRange(first->Index, last->Index, &view->SeriesGroup().Members());
    return true;
}

} // namespace korvane

/*
 * Mouse steps for regression lines, driving a TRegrBorder that marks the items at the line's range
 * ends. A whole-line drag goes through DragRegressionLine. An end-handle drag calls
 * StartRegressionHandleDrag on press, MoveRegressionBorder on each move and
 * FinishRegressionHandleDrag on release, and only that last step writes the border's items back as
 * the line's range times. Each step finds the line's view through RegressionView and snaps pixel
 * columns to items with RegressionItemAt.
 */
#include "chartwin/PaneRegressionDrag.h"

#include "chart/CandleView.h"
#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/RegressionBorder.h"
#include "script/DataContainers.h"

namespace korvane {

bool DragRegressionLine(TGrFrame& pane, Tgroup& selection, TPoint from, TPoint to, TRegrBorder& border) {
    // Only a selection of exactly one TRegrLine qualifies. Any other count, or a non-line member,
    // gives a null line, and the function returns false.
    auto* line = selection.Count() == 1 ? dynamic_cast<TRegrLine*>(selection.Items(0)) : nullptr;
    TGraphicsView* view = line ? RegressionView(pane, *line) : nullptr;
    if (!view || !pane.TimeAxis())
        return false;
    // The line moves first, by the raw pointer offset. Its new range times are then snapped to
    // real items below.
    line->MoveByPixels({double(from.x), double(from.y)}, {double(to.x), double(to.y)});
    const auto [time0, time1] = line->RangeTimes();
    const TGridDescriptor& axis = *pane.TimeAxis();
    const auto first = RegressionItemAt(pane, *line, axis.ValueToPixel(time0));
    const auto last = RegressionItemAt(pane, *line, axis.ValueToPixel(time1));
    // If either end has no item nearby, the line has still moved but is neither fitted again nor
    // bordered, and the function still returns true.
    if (first && last) {
        border.Start(first->Item, first->X, first->Index);
        border.MoveEnd(last->Item, last->X, last->Index);
        line->SetDataRange(first->Index, last->Index, &view->SeriesGroup().Members());
    }
    return true;
}

bool StartRegressionBorder(const TGrFrame& pane, const TRegrLine& line, int x, TRegrBorder& border) {
    // The border is switched off before the lookup, so a failed lookup leaves it hidden rather
    // than showing the previous drag's position.
    border.Active = false;
    const std::optional<TNearestBar> item = RegressionItemAt(pane, line, x);
    if (!item)
        return false;
    border.Start(item->Item, item->X, item->Index);
    return true;
}

void MoveRegressionBorder(const TGrFrame& pane, TRegrLine& line, int x, TRegrBorder& border) {
    TGraphicsView* view = RegressionView(pane, line);
    // Without an active border there is no start index to fit from, so a stray move before a
    // successful start does nothing.
    if (!border.Active || !view)
        return;
    const std::optional<TNearestBar> item = RegressionItemAt(pane, line, x);
    if (!item)
        return;
    border.MoveEnd(item->Item, item->X, item->Index);
    // The fit runs from the border's fixed start index to the end just set. The line's range times
    // stay unchanged until FinishRegressionHandleDrag.
    line.SetDataRange(border.StartIndex, border.EndIndex, &view->SeriesGroup().Members());
}

bool StartRegressionHandleDrag(const TGrFrame& pane, const TRegrLine& line, int handle, TRegrBorder& border) {
    border.Active = false;
    // Only handles 0 and 1 are end handles, and they map onto the line's two vertices. Any other
    // handle, or a line without exactly two vertices, starts nothing.
    if ((handle != 0 && handle != 1) || line.Vertices.Count() != 2 || !pane.TimeAxis() ||
        !RegressionView(pane, line))
        return false;
    // The vertex opposite the dragged handle is the anchor. Dragging handle 0 anchors vertex 1's
    // time, converted to a pixel column so it can be snapped like a pointer position.
    const int other = pane.TimeAxis()->ValueToPixel(line.Vertices[handle == 0 ? 1 : 0].x);
    return StartRegressionBorder(pane, line, other, border);
}

void FinishRegressionHandleDrag(TRegrLine& line, TRegrBorder& border) {
    // The items' own times: a range of one item leaves the line unfitted, its vertices stale.
    if (border.Active && border.StartBar && border.EndBar)
        line.SetRangeTimes(border.StartBar->AxisTime, border.EndBar->AxisTime);
    // Cleared in every case, so the next drag starts from a hidden border.
    border.Active = false;
}

} // namespace korvane

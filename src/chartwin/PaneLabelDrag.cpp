/*
 * Saves a labelled line's label place as its drag starts and puts it back at the drop if the label
 * ended outside the chart area. line_ marks the drag; Label() resolves it only while the line is
 * still among the mouse's objects.
 */
#include "chartwin/PaneLabelDrag.h"

#include "chart/LabeledLines.h"
#include "chart/ObjectGroup.h"
#include "chartwin/PaneToolInput.h"

#include <QWidget>

namespace korvane {

T_o_Label* TPaneLabelDrag::Label() const {
    Tgroup* objects = input_.Objects();
    auto* line = dynamic_cast<TlabeledOrtLine*>(line_);
    return line && objects && objects->Contains(line) ? &line->Label() : nullptr;
}

bool TPaneLabelDrag::Start(TBg* line) {
    auto* labelled = dynamic_cast<TlabeledOrtLine*>(line);
    if (!labelled)
        return false;
    T_o_Label& label = labelled->Label();
    line_ = line;
    saved_ = {label.Rect, label.DefaultPlace, label.PriceValue, label.PixelShift};
    label.Dragged = true;
    return true;
}

void TPaneLabelDrag::Finish() {
    T_o_Label* dragged = Label();
    // Cleared first, so Active() turns false even when the line has gone.
    line_ = nullptr;
    if (!dragged)
        return;
    T_o_Label& label = *dragged;
    label.Dragged = false;
    const TRect& r = label.Rect;
    // A label with Left at -3, or with Right past the area's width, goes back to its saved place.
    const bool inside = r.Left >= 0 && r.Top >= 0 && r.Right <= area_.width() && r.Bottom <= area_.height();
    if (!inside) {
        label.Rect = saved_.Rect;
        label.DefaultPlace = saved_.DefaultPlace;
        label.PriceValue = saved_.PriceValue;
        label.PixelShift = saved_.PixelShift;
    }
}

} // namespace korvane

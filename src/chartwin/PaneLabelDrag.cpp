// Dragging the label of an order, position or alert line on its own.
#include "chart/LabeledLines.h"
#include "chart/ObjectGroup.h"
#include "chartwin/PaneMouse.h"

#include <QWidget>

namespace korvane {

T_o_Label* TPaneMouse::DraggedLabel() const {
    Tgroup* objects = Objects();
    auto* line = dynamic_cast<TlabeledOrtLine*>(dragLabelLine_);
    return line && objects && objects->Contains(line) ? &line->Label() : nullptr;
}

void TPaneMouse::StartLabelDrag(TBg* line, int x, int y) {
    auto* labelled = dynamic_cast<TlabeledOrtLine*>(line);
    if (!labelled)
        return;
    T_o_Label& label = labelled->Label();
    dragLabelLine_ = line;
    dragLabelSaved_ = {label.Rect, label.DefaultPlace, label.PriceValue, label.PixelShift};
    label.Dragged = true;
    ClearSelection();
    BindDrag(x, y);
    Repaint();
}

void TPaneMouse::FinishLabelDrag() {
    T_o_Label* dragged = DraggedLabel();
    dragLabelLine_ = nullptr;
    if (!dragged)
        return;
    T_o_Label& label = *dragged;
    label.Dragged = false;
    const TRect& r = label.Rect;
    const bool inside = r.Left >= 0 && r.Top >= 0 && r.Right <= area_->width() && r.Bottom <= area_->height();
    if (!inside) {
        label.Rect = dragLabelSaved_.Rect;
        label.DefaultPlace = dragLabelSaved_.DefaultPlace;
        label.PriceValue = dragLabelSaved_.PriceValue;
        label.PixelShift = dragLabelSaved_.PixelShift;
    }
}

} // namespace korvane

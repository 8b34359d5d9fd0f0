#pragma once
#include "chart/Geometry.h"

#include <cstdint>

class QWidget;

namespace korvane {

class TBg;
class TPaneToolInput;
class T_o_Label;

// Dragging the label of an order, position or alert line on its own: the label remembers its
// place at the press, and dropped not wholly inside the chart area it goes back there. Owned by
// the pane's mouse; main thread only.
class TPaneLabelDrag {
public:
    // The objects are the mouse's; the area is the chart area the label must stay inside.
    TPaneLabelDrag(TPaneToolInput& input, const QWidget& area) : input_(input), area_(area) {}

    // False when the line has no such label.
    bool Start(TBg* line);
    bool Active() const { return line_ != nullptr; }
    // The label being dragged; none once its line is gone (a trade-line pass may free it).
    T_o_Label* Label() const;
    void Finish();

private:
    TPaneToolInput& input_;
    const QWidget& area_;
    TBg* line_ = nullptr;
    struct TPlace {
        TRect Rect;
        bool DefaultPlace = true;
        double PriceValue = 0;
        int32_t PixelShift = 0;
    } saved_;
};

} // namespace korvane

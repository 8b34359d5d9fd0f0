// The wheel on a chart body: turned anywhere over the active chart window, it pages the time
// scroll bar.
#include "chartwin/ChartBody.h"
#include "shell/WheelHook.h"

namespace korvane {

void TGrFrameSet::WheelScroll(int delta) {
    if (delta == 0)
        return;
    timeScrollBar_.Scroll(delta > 0 ? TScrollCode::PageUp : TScrollCode::PageDown);
}

bool TGrFrameSet::event(QEvent* event) {
    if (event->type() == TChartWheelEvent::EventType) {
        WheelScroll(static_cast<TChartWheelEvent*>(event)->AngleDelta.y());
        return true;
    }
    return QWidget::event(event);
}

} // namespace korvane

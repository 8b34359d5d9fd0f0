// The marks a drag of objects, handles or labels leaves on the chart while it lasts.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneMouse.h"

namespace korvane {

void TPaneMouse::DragStep() {
    if (dragStarted_)
        return;
    dragStarted_ = true;
    if (TGrFrameSet* body = pane_.Body()) {
        body->SetPanesDragging(true);
        body->RepaintPanes();
    } else {
        pane_.ObjectsDragging = true;
        Repaint();
    }
}

void TPaneMouse::EndDrag() {
    dragStarted_ = false;
    autoScroll_->Stop();
    if (TGrFrameSet* body = pane_.Body())
        body->SetPanesDragging(false);
    else
        pane_.ObjectsDragging = false;
}

} // namespace korvane

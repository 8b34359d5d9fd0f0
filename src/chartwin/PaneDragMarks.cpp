/*
 * Step marks a drag only once, setting every body pane dragging (or the pane's own flag without a
 * body) and repainting. End clears the flag and the once-only guard without repainting.
 */
#include "chartwin/PaneDragMarks.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"

namespace korvane {

void TPaneDragMarks::Step() {
    if (started_)
        return;
    started_ = true;
    if (TGrFrameSet* body = pane_.Body()) {
        body->SetPanesDragging(true);
        body->RepaintPanes();
    } else {
        pane_.ObjectsDragging = true;
        pane_.FullRepaint();
    }
}

void TPaneDragMarks::End() {
    started_ = false;
    if (TGrFrameSet* body = pane_.Body())
        body->SetPanesDragging(false);
    else
        pane_.ObjectsDragging = false;
}

} // namespace korvane

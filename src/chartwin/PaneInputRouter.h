#pragma once
#include "chartwin/PaneRateBox.h"

#include <QObject>

namespace korvane {

class TGrFrame;

// The one router of a pane's chart-area mouse, above its handlers: a left press, a move and a
// release go to the rate boxes first and, where they do not take them, on to the pane's mouse
// (selection, dragging and the drawing tools); the right button's popups are asked in order by
// the pane's mouse: the rate box's popup, an indicator's name label, a trade, order or alert
// line, and the pane menu on an empty spot. Installed on every pane by its body; owned by the
// pane's chart area. Main thread only.
class TPaneInputRouter : public QObject {
public:
    explicit TPaneInputRouter(TGrFrame& pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGrFrame& pane_;
    TPaneRateBox rateBox_;
};

} // namespace korvane

#pragma once
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRateBox.h"

#include <QObject>
#include <QPointer>

namespace korvane {

class TGrFrame;
class TTradeLinePopups;

// The one router of a pane's chart-area input above its handlers. A left press, a move and a
// release go to the rate boxes first; what they do not take goes on to the cross-hair, which
// watches, and to the pane's mouse (selection, dragging and the drawing tools' slots). The right
// button's popups, asked by the pane's mouse after the body's vertical lines, come in this order:
// the rate box's popup, an indicator's name label, a trade, order or alert line, then the
// objects' own popups, and the pane menu on an empty spot (or on a pane without objects to
// select). Installed on every pane of a body; owned by the pane's chart area. Main thread only.
class TPaneInputRouter : public QObject, public IPanePopups {
public:
    explicit TPaneInputRouter(TGrFrame& pane);
    ~TPaneInputRouter() override;

    bool FixedElementPopup(int x, int y) override;
    void EmptySpotPopup(int x, int y) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGrFrame& pane_;
    TPaneRateBox rateBox_;
    QPointer<TPaneMouse> mouse_;
    QPointer<TTradeLinePopups> tradeLines_;
};

} // namespace korvane

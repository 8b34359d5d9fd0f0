/*
 * Filters a pane's chart-area events, handing left presses, moves and releases to the rate box
 * first, and answers the pane mouse's popup requests. The constructor registers it with the pane's
 * mouse. The destructor unregisters it only if that mouse still exists.
 */
#include "chartwin/PaneInputRouter.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneSeriesPopups.h"
#include "chartwin/TradeLinePopups.h"

#include <QMenu>
#include <QMouseEvent>

namespace korvane {

// Parented to the chart area, so it is deleted with the area.
TPaneInputRouter::TPaneInputRouter(TGrFrame& pane)
    : QObject(pane.ChartArea()), pane_(pane), rateBox_(pane), mouse_(&pane.Mouse()),
      tradeLines_(new TTradeLinePopups(pane)) {
    QWidget* area = pane.ChartArea();
    area->setMouseTracking(true); // hovering a box handle shows the sizing cursor
    // Installed after the pane's mouse and cross-hair: this filter sees the events first.
    area->installEventFilter(this);
    mouse_->SetPopups(this);
}

TPaneInputRouter::~TPaneInputRouter() {
    if (mouse_)
        mouse_->SetPopups(nullptr);
}

bool TPaneInputRouter::FixedElementPopup(int x, int y) {
    // The first popup source that answers wins; false tells the caller that nothing here took the
    // click.
    if (std::unique_ptr<QMenu> menu = BuildRateBoxMenu(pane_, {x, y})) {
        PopupPaneMenu(std::move(menu), pane_, x, y);
        return true;
    }
    if (PopupIndicatorMenuAtLabel(pane_, x, y))
        return true;
    return tradeLines_ && tradeLines_->RightClick(x, y);
}

void TPaneInputRouter::EmptySpotPopup(int x, int y) {
    PopupPaneMenu(BuildPaneMenu(pane_, {x, y}), pane_, x, y);
}

bool TPaneInputRouter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Returning true swallows the event, so the pane's mouse and cross-hair never see what the
        // rate box took.
        return e->button() == Qt::LeftButton && rateBox_.Press(e->position().toPoint());
    }
    case QEvent::MouseMove:
        return rateBox_.Move(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::MouseButtonRelease:
        return rateBox_.Release();
    default:
        return false;
    }
}

} // namespace korvane

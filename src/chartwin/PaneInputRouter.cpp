#include "chartwin/PaneInputRouter.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneSeriesPopups.h"
#include "chartwin/TradeLinePopups.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace korvane {

TPaneInputRouter::TPaneInputRouter(TGrFrame& pane) : QObject(pane.ChartArea()), pane_(pane), rateBox_(pane) {
    QWidget* area = pane.ChartArea();
    area->setMouseTracking(true); // hovering a box handle shows the sizing cursor
    // Installed after the pane's mouse: this filter sees the events first.
    area->installEventFilter(this);
    QPointer<TGrFrame> guard(&pane);
    TPaneMouseHooks& hooks = pane.Mouse().Hooks;
    hooks.RightClickTests.push_back([guard](int x, int y) {
        std::unique_ptr<QMenu> menu = guard ? BuildRateBoxMenu(*guard, {x, y}) : nullptr;
        if (!menu)
            return false;
        PopupPaneMenu(std::move(menu), *guard, x, y);
        return true;
    });
    hooks.RightClickTests.push_back(
        [guard](int x, int y) { return guard && PopupIndicatorMenuAtLabel(*guard, x, y); });
    InstallTradeLinePopups(pane);
    hooks.EmptySpotPopup = [guard](int x, int y) {
        if (guard)
            PopupPaneMenu(BuildPaneMenu(*guard, {x, y}), *guard, x, y);
    };
    // Also on a pane without objects to select.
    hooks.RightClickTests.push_back([guard](int x, int y) {
        if (!guard || guard->Mouse().Selection())
            return false;
        PopupPaneMenu(BuildPaneMenu(*guard, {x, y}), *guard, x, y);
        return true;
    });
}

bool TPaneInputRouter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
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

// Market orders from a pane and the mouse on its Sell/Buy box: a click on either half trades
// through the new-position dialog, a press elsewhere on the box moves or resizes it.
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneSeriesPopups.h"
#include "chartwin/TradeLinePopups.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/ui/NewPositionOrderDialog.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace korvane {

namespace {
constexpr int BSwndVisible = 29;

const TInstrumentModel* PaneInstrumentModel(const TGrFrame& pane) {
    const TGrFrameSet* body = pane.Body();
    return body && body->OwnerWindow() ? InstrumentContainer().FindById(body->OwnerWindow()->InstrumentId()) : nullptr;
}

void MarketOrder(TGrFrame& pane, bool sell, double rate) {
    if (const TInstrumentModel* instrument = PaneInstrumentModel(pane))
        PlaceNewPositionOrder(*instrument, sell, rate, pane.window());
}

bool BoxesActive(const TGrFrame& pane) {
    return IsPriceKind(pane.Kind()) && pane.GetChartInt(BSwndVisible) != 0;
}

// Pops a built menu up at a chart-area point; it frees itself when closed.
void Popup(std::unique_ptr<QMenu> menu, const TGrFrame& pane, int x, int y) {
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(pane.ChartArea()->mapToGlobal(QPoint(x, y)));
}

Qt::CursorShape HandleCursor(int handle) {
    switch (handle) {
    case 0:
    case 2:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
    case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

// The chart area's mouse while no other router takes it: menus, box clicks and box dragging.
class TPaneMouseHook : public QObject {
public:
    explicit TPaneMouseHook(TGrFrame& pane) : QObject(pane.ChartArea()), pane_(pane) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return Press(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return Move(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return Release();
        default:
            return false;
        }
    }

private:
    bool Press(QMouseEvent& e) {
        const QPoint p = e.position().toPoint();
        if (e.button() != Qt::LeftButton || !BoxesActive(pane_))
            return false;
        // A handle reaches a little outside the box.
        TchartWND* box = pane_.RateBox();
        const int handle = box ? box->HitHandle(p.x(), p.y()) : TchartWND::NoHandle;
        if (handle == TchartWND::NoHandle) {
            if (RateBoxMouseDown(pane_, p))
                return true;
            box = pane_.RateBoxes().FindAt(p.x(), p.y());
        }
        if (!box)
            return false;
        dragged_ = box;
        box->DraggedHandle = handle;
        last_ = p;
        return true;
    }

    bool Move(QMouseEvent& e) {
        const QPoint p = e.position().toPoint();
        if (!dragged_) {
            // Hovering: the sizing cursor over a handle of a shown box.
            const TchartWND* box = BoxesActive(pane_) ? pane_.RateBox() : nullptr;
            const int handle = box ? box->HitHandle(p.x(), p.y()) : TchartWND::NoHandle;
            if (handle != TchartWND::NoHandle) {
                pane_.ChartArea()->setCursor(HandleCursor(handle));
                overHandle_ = true;
            } else if (overHandle_) {
                pane_.ChartArea()->unsetCursor();
                overHandle_ = false;
            }
            return false;
        }
        if (dragged_->DraggedHandle == TchartWND::NoHandle)
            dragged_->MoveBy(last_.y(), last_.x(), p.y(), p.x());
        else
            dragged_->ResizeByHandle(dragged_->DraggedHandle, p.y(), p.x());
        last_ = p;
        pane_.FullRepaint();
        return true;
    }

    bool Release() {
        if (!dragged_)
            return false;
        const QWidget* area = pane_.ChartArea();
        dragged_->KeepInside({0, 0, area->width(), area->height()});
        dragged_->DraggedHandle = TchartWND::NoHandle;
        dragged_ = nullptr;
        pane_.FullRepaint();
        return true;
    }

    TGrFrame& pane_;
    TchartWND* dragged_ = nullptr;
    QPoint last_;
    bool overHandle_ = false;
};
} // namespace

std::optional<TPaneRates> PaneLiveRates(const TGrFrame& pane) {
    if (!IsPriceKind(pane.Kind()))
        return std::nullopt;
    const TInstrumentModel* instrument = PaneInstrumentModel(pane);
    const TDealingRatesModel* rates =
        instrument ? DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2()) : nullptr;
    if (!rates || rates->SellRate <= 0 || rates->BuyRate <= 0)
        return std::nullopt;
    return TPaneRates{rates->SellRate, rates->BuyRate};
}

void SellMarketOrder(TGrFrame& pane) {
    if (const auto rates = PaneLiveRates(pane))
        MarketOrder(pane, true, rates->Sell);
}

void BuyMarketOrder(TGrFrame& pane) {
    if (const auto rates = PaneLiveRates(pane))
        MarketOrder(pane, false, rates->Buy);
}

bool RateBoxMouseDown(TGrFrame& pane, QPoint click) {
    if (!BoxesActive(pane))
        return false;
    TchartWND* box = pane.RateBoxes().FindAt(click.x(), click.y());
    if (!box || box != pane.RateBox() || box->HitHandle(click.x(), click.y()) != TchartWND::NoHandle)
        return false;
    if (box->InSellArea(click.x(), click.y())) {
        MarketOrder(pane, true, box->SellRate);
        return true;
    }
    if (box->InBuyArea(click.x(), click.y())) {
        MarketOrder(pane, false, box->BuyRate);
        return true;
    }
    return false;
}

void InstallPaneMouseHook(TGrFrame& pane) {
    pane.ChartArea()->setMouseTracking(true); // hovering a box handle shows the sizing cursor
    pane.ChartArea()->installEventFilter(new TPaneMouseHook(pane));
    // The right button goes through the pane's mouse router: the box's popup first, the pane
    // menu on an empty spot (also on a pane without objects to select).
    QPointer<TGrFrame> guard(&pane);
    TPaneMouseHooks& hooks = pane.Mouse().Hooks;
    hooks.RightClickTests.push_back([guard](int x, int y) {
        std::unique_ptr<QMenu> menu = guard ? BuildRateBoxMenu(*guard, {x, y}) : nullptr;
        if (!menu)
            return false;
        Popup(std::move(menu), *guard, x, y);
        return true;
    });
    // Then an indicator's name label, then a trade, order or alert line under the click.
    hooks.RightClickTests.push_back(
        [guard](int x, int y) { return guard && PopupIndicatorMenuAtLabel(*guard, x, y); });
    InstallTradeLinePopups(pane);
    hooks.EmptySpotPopup = [guard](int x, int y) {
        if (guard)
            Popup(BuildPaneMenu(*guard, {x, y}), *guard, x, y);
    };
    hooks.RightClickTests.push_back([guard](int x, int y) {
        if (!guard || guard->Mouse().Selection())
            return false;
        Popup(BuildPaneMenu(*guard, {x, y}), *guard, x, y);
        return true;
    });
}

} // namespace korvane

/*
 * Handles the Sell/Buy rate box drawn on a price pane: trading clicks, its context menu, and
 * moving or resizing it with the mouse. Every entry point first checks BoxesActive, so nothing
 * happens on a non-price pane or once the chart's box-visible slot is zero. Only the pane's
 * current RateBox() trades or opens the menu, while any box found under the pointer can be
 * dragged. TPaneRateBox keeps the drag in dragged_, which Press sets, Move follows and Release
 * clears.
 */
#include "chartwin/PaneRateBox.h"

#include "chartwin/ChartPane.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneTrading.h"
#include "core/Dictionary.h"
#include "orders/EntryOrderRules.h"
#include "settings/DrawingGlobals.h"

#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {

bool BoxesActive(const TGrFrame& pane) {
    return IsPriceKind(pane.Kind()) && pane.GetChartInt(ChartIntSlot::BSwndVisible) != 0;
}

// Handles 0 and 2 share the forward-diagonal cursor, and 1 and 3 the backward one. Handles 4 and 5
// show the vertical cursor, and any other value the horizontal one.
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
} // namespace

bool RateBoxMouseDown(TGrFrame& pane, QPoint click) {
    if (!BoxesActive(pane))
        return false;
    TchartWND* box = pane.RateBoxes().FindAt(click.x(), click.y());
    // A press on a handle is not a trade. It is left for Press to start a resize.
    if (!box || box != pane.RateBox() || box->HitHandle(click.x(), click.y()) != TchartWND::NoHandle)
        return false;
    if (box->InSellArea(click.x(), click.y())) {
        // The first argument is true on the sell half, which trades at the box's SellRate. The buy
        // half passes false with BuyRate.
        TPaneTrading(pane).MarketOrder(true, box->SellRate);
        return true;
    }
    if (box->InBuyArea(click.x(), click.y())) {
        TPaneTrading(pane).MarketOrder(false, box->BuyRate);
        return true;
    }
    return false;
}

std::unique_ptr<QMenu> BuildRateBoxMenu(TGrFrame& pane, QPoint click) {
    if (!BoxesActive(pane))
        return nullptr;
    TchartWND* box = pane.RateBoxes().FindAt(click.x(), click.y());
    if (!box || box != pane.RateBox())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName("BSWNDPopupMenu");
    QMenu& m = *menu;
    const char* P = "BSWNDPopupMenu";
    const TPaneTrading trading(pane);
    const int digits = trading.Digits();
    const std::optional<TPaneRates> rates = trading.LiveRates();
    const auto text = [](const char* term, const char* def) { return Dictionary().GetText(term, def); };
    QPointer<TGrFrame> guard(&pane);

    QAction* buy = AddPopupRuleItem(m, P, "Buy1", "Buy");
    QAction* sell = AddPopupRuleItem(m, P, "Sell1", "Sell");
    // With live rates the caption carries the price at the instrument's digits. Without them it is
    // the plain term, and both items are disabled below.
    buy->setText(QString::fromStdString(
        rates ? PricedCaption(text("BuyMarketOrder_CaptionP", "Buy  price: "), rates->Buy, digits)
              : text("BuyMarketOrder_Caption", "Buy  ")));
    sell->setText(QString::fromStdString(
        rates ? PricedCaption(text("SellMarketOrder_CaptionP", "Sell price: "), rates->Sell, digits)
              : text("SellMarketOrder_Caption", "Sell ")));
    buy->setEnabled(rates.has_value());
    sell->setEnabled(rates.has_value());
    QObject::connect(buy, &QAction::triggered, buy, [guard] {
        if (guard)
            TPaneTrading(*guard).BuyAtMarket();
    });
    QObject::connect(sell, &QAction::triggered, sell, [guard] {
        if (guard)
            TPaneTrading(*guard).SellAtMarket();
    });
    // These items exist on the popup but are always hidden.
    AddPopupRuleItem(m, P, "EntryBuy1", "Entry Buy")->setVisible(false);
    AddPopupRuleItem(m, P, "EntrySell1", "Entry Sell")->setVisible(false);

    struct TEntry {
        const char* Name;
        TQuoteSide Side;
        const char* Kind;
        const char* Term;
        const char* Default;
    };
    const int32_t instrument = trading.InstrumentId();
    for (const TEntry& e :
         {TEntry{"EntryStopBuy", TQuoteSide::Ask, "S", "NEWEntryBuy_captionS", "Entry Stop Buy  price: "},
          TEntry{"EntryLimitBuy", TQuoteSide::Ask, "L", "NEWEntryBuy_captionL", "Entry Limit Buy price: "},
          TEntry{"EntryStopSell", TQuoteSide::Bid, "S", "NEWEntrySell_captionS", "Entry Stop  Sell price: "},
          TEntry{"EntryLimitSell", TQuoteSide::Bid, "L", "NEWEntrySell_captionL",
                 "Entry Limit Sell price: "}}) {
        // Kind "S" asks DefaultEntryRate for a stop rate and "L" for a limit rate. Ask-side
        // entries are buys and Bid-side entries are sells.
        const double rate = DefaultEntryRate(instrument, e.Side, std::string(e.Kind) == "S");
        QAction* a = AddNamedItem(m, e.Name, PricedCaption(text(e.Term, e.Default), rate, digits));
        const bool sellSide = e.Side == TQuoteSide::Bid;
        // Only the entries of the half under the click are shown: sell entries over the sell area,
        // buy entries over the buy area.
        a->setVisible(sellSide ? box->InSellArea(click.x(), click.y())
                               : box->InBuyArea(click.x(), click.y()));
        // Side and kind are copied out, because e refers to an element of a temporary initializer
        // list.
        const TQuoteSide side = e.Side;
        const std::string kind = e.Kind;
        QObject::connect(a, &QAction::triggered, a, [guard, side, kind] {
            if (guard)
                TPaneTrading(*guard).DefaultEntryOrder(side, kind);
        });
    }
    BindChartPropertiesPage(AddPopupRuleItem(m, P, "BSWNDProperties", "Properties"), pane,
                            chartpropertiespage::CurrencyBoard);
    QAction* defPos = AddPopupRuleItem(m, P, "BSWNDSetDefPos", "Set default position");
    // Greyed out while the box already sits at its default position.
    defPos->setEnabled(!box->DefaultPosition);
    QObject::connect(defPos, &QAction::triggered, defPos, [guard] {
        if (guard && guard->RateBox()) {
            guard->RateBox()->SetDefaultPosition();
            guard->FullRepaint();
        }
    });
    // Hidden for this chart until its properties show the box again.
    QAction* hide = AddPopupRuleItem(m, P, "BSWNDHid", "Hide");
    QObject::connect(hide, &QAction::triggered, hide, [guard] {
        if (guard) {
            guard->SetChartInt(ChartIntSlot::BSwndVisible, 0);
            guard->FullRepaint();
        }
    });
    return menu;
}

bool TPaneRateBox::Press(QPoint p) {
    if (!BoxesActive(pane_))
        return false;
    // A handle reaches a little outside the box.
    TchartWND* box = pane_.RateBox();
    // The current box's handles are tested first, since a handle can be hit just outside the box
    // where FindAt would miss.
    const int handle = box ? box->HitHandle(p.x(), p.y()) : TchartWND::NoHandle;
    if (handle == TchartWND::NoHandle) {
        if (RateBoxMouseDown(pane_, p))
            return true;
        // Without a handle, a press that did not trade picks whichever box lies under the point,
        // to move it whole.
        box = pane_.RateBoxes().FindAt(p.x(), p.y());
    }
    if (!box)
        return false;
    dragged_ = box;
    // NoHandle here tells Move to translate the box rather than resize it.
    box->DraggedHandle = handle;
    last_ = p;
    return true;
}

bool TPaneRateBox::Move(QPoint p) {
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

bool TPaneRateBox::Release() {
    if (!dragged_)
        return false;
    const QWidget* area = pane_.ChartArea();
    // On drop the box is pulled back inside the chart area's rectangle, whatever the drag did.
    dragged_->KeepInside({0, 0, area->width(), area->height()});
    dragged_->DraggedHandle = TchartWND::NoHandle;
    dragged_ = nullptr;
    pane_.FullRepaint();
    return true;
}

} // namespace korvane

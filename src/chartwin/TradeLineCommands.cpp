// Trading from a trade line's popup: each command opens the order dialog that checks, confirms
// and sends; only the removal of an order asks and sends here.
#include "chartwin/TradeLineCommands.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLooks.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneStudies.h"
#include "chartwin/TradeLineClass.h"
#include "chartwin/TradeLineLooks.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "core/ui/LayoutDialog.h"
#include "core/ui/MessageWindows.h"
#include "market/InstrumentContainer.h"
#include "orders/ui/ChangeOrderRateWindow.h"
#include "orders/ui/OrderDisclaimer.h"
#include "orders/ui/PlaceOrderDialog.h"
#include "orders/ui/PositionCloseDialogs.h"
#include "orders/ui/Proposal_Win.h"
#include "orders/ui/RemoveOrderDialog.h"
#include "orders/ui/StopLimitDialog.h"

#include <QWidget>

#include <stdexcept>

namespace korvane {

namespace {

// An order dialog that fails leaves the chart usable.
template <class Action> void GuardedCommand(const char* what, Action&& action) {
    // Any std::exception is logged under the given label and the command ends there. Other
    // exceptions are not caught.
    try {
        action();
    } catch (const std::exception& e) {
        LogFailure(what, e);
    }
}

bool GoOnDespiteDifferent(bool stop) {
    // Only a Yes answer continues.
    return TAlertDialogYesNo::Execute(DifferentStopsQuestion(stop)) == mrYes;
}

void RunOrderCommand(TGrFrame& pane, TTradeLineCommand code, const IOrderListModelPtr& order,
                     const TPAMOrderListPtr& group) {
    QWidget* owner = pane.window();
    // The consolidated group is used when one is given; otherwise the single order is used.
    const IDataModelPtr model = group ? IDataModelPtr(group) : IDataModelPtr(order);
    switch (code) {
    case TTradeLineCommand::Change: {
        const std::string kind = group ? group->CondType() : order->CondType();
        const double rate = group ? group->Rate() : order->Rate();
        // Condition types "L" and "S" open the stop/limit dialog at the order's rate, with "S" as
        // the stop. All other types use the rate-change window.
        if (kind == "L" || kind == "S") {
            ShowStopLimitForModel(model, kind == "S", rate, owner);
            return;
        }
        TChangeOrderRateWindow dialog(owner);
        if (group)
            dialog.SetConsolidatedOrder(group);
        else
            dialog.SetOrder(order);
        dialog.ShowModal();
        return;
    }
    case TTradeLineCommand::Stop:
    case TTradeLineCommand::Limit: {
        const bool stop = code == TTradeLineCommand::Stop;
        // Only a consolidated group with mixed rates asks first; a single order never asks.
        if (group && group->HasMixedRates(stop) && !GoOnDespiteDifferent(stop))
            return;
        // Passes −1 as the rate, unlike the Change path, which passes the order's own rate.
        ShowStopLimitForModel(model, stop, -1, owner);
        return;
    }
    case TTradeLineCommand::Remove:
        // Only single orders are removed here; a group's removal is handled in
        // RunTradeLineCommand.
        if (order)
            AskAndDeleteOrder(order->OrderId(), order->OrderNumber(), owner);
        return;
    case TTradeLineCommand::Place:
        // The place-order dialog pushes one order; a consolidated line has no single one.
        if (order)
            ShowPlaceOrderDialog(order, owner);
        return;
    default:
        return;
    }
}

void RunPositionCommand(TGrFrame& pane, TTradeLineCommand code, const TOpenPositionPtr& trade) {
    QWidget* owner = pane.window();
    switch (code) {
    case TTradeLineCommand::Stop:
    case TTradeLineCommand::Limit:
        ShowStopLimitForPosition(trade, code == TTradeLineCommand::Stop, -1, owner);
        return;
    case TTradeLineCommand::Close:
        ShowClosePositionDialog(trade, owner);
        return;
    case TTradeLineCommand::CloseWithHedge:
        ShowCloseWithHedgeDialog(trade, owner);
        return;
    // Hedging goes through a proposal window shown modal-less here on the open position.
    case TTradeLineCommand::Hedge: {
        TProposal_Win dialog(owner);
        dialog.ShowHedgeTrade(*trade, owner);
        return;
    }
    default:
        return;
    }
}

bool AllAccounts(const TGrFrame& pane) {
    // A pane with no body counts as all accounts.
    return !pane.Body() || pane.Body()->TradeLineSettings.AllAccounts;
}

void StoreLooks(TGrFrame& pane) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    TGraphicsScreen* model = pane.Body() ? pane.Body()->ChartModel() : nullptr;
    // The looks are stored only when both the graphics set and the chart model exist; a failure is
    // logged.
    if (set && model)
        GuardedCommand("Storing the looks of the trade lines",
                       [&] { StoreTradeLineLooks(*model, set->UserObjects()); });
}

bool IsTradeLine(const TBg& line) {
    const TTradeLineClass kind = TradeLineClassOf(line);
    // Alerts and indicator orders are not trade lines here, so their looks are never stored.
    return kind != TTradeLineClass::None && kind != TTradeLineClass::Alert &&
           kind != TTradeLineClass::IndicatorOrder;
}

} // namespace

void IndicatorOrderAtPrice(TGrFrame& pane, TTradeSide side, double price) {
    IIndicatorOrderDialog* dialog = Seam<IIndicatorOrderDialog>();
    TGrFrameSet* body = pane.Body();
    // The dialog seam, the body and its price pane are all required; without any of them nothing
    // happens.
    if (!dialog || !body || !body->GetPricePane())
        return;
    // The disclaimer must be confirmed before anything is gathered.
    if (!ConfirmOrderDisclaimer(DisclaimerKind::IndicatorOrders, pane.window()))
        return;
    TIndicatorOrderStart start;
    start.InstrumentId = body->WindowInstrumentId();
    start.Side = side;
    start.Digits = pane.LabelDigits();
    start.PaneId = pane.UniqueID();
    start.Price = price;
    // Collects every non-null signal holder from each view of each logical layer of the pane.
    if (TLogicalLayerSet* contents = pane.LogicalLayerSet())
        for (int i = 0; i < contents->Count(); ++i)
            for (int v = 0; v < contents->Items(i)->ViewCount(); ++v)
                if (const void* holder = contents->Items(i)->View(v)->SignalHolder())
                    start.Indicators.push_back(holder);
    dialog->ShowIndicatorOrderDialog(start, pane.window());
}

std::string DifferentStopsQuestion(bool stop) {
    // The question holds an embedded newline between its two sentences.
    return std::string("Consolidated positions have different ") + (stop ? "Stop" : "Limit") + " orders. \n" +
           "Do you want to edit them anyway?";
}

void RunTradeLineCommand(TGrFrame& pane, TBg& line, TTradeLineCommand code) {
    // Every branch runs inside the guard, so a failing dialog is logged and the chart stays
    // usable.
    GuardedCommand("A trade command of a chart line", [&] {
        switch (TradeLineClassOf(line)) {
        case TTradeLineClass::Position:
            // Summary and PAM positions are not handled here; like any other class they return
            // silently.
            if (const TOpenPositionPtr& trade = static_cast<TPosition&>(line).GetPositionModel())
                RunPositionCommand(pane, code, trade);
            return;
        case TTradeLineClass::PAMOrder: {
            const TPAMOrderListPtr& group = static_cast<TPAMOrder&>(line).GetPAMModel();
            if (!group)
                return;
            // Group commands other than Remove run on the group with no single order.
            if (code != TTradeLineCommand::Remove) {
                RunOrderCommand(pane, code, nullptr, group);
                return;
            }
            // One question for the group, one delete request per member order.
            if (ShowRemoveOrderDialog("Consolidated", pane.window()) == mrOk)
                group->DeleteAll(-1);
            return;
        }
        case TTradeLineClass::Order:
            if (const IOrderListModelPtr& order = static_cast<Torder&>(line).GetModel())
                RunOrderCommand(pane, code, order, nullptr);
            return;
        default:
            return;
        }
    });
}

void CloseAllFromLine(TGrFrame& pane, TBg& line) {
    GuardedCommand("Closing all positions of a chart line", [&] {
        // A summary line passes 0 as the rate, while a PAM position passes the group's open rate.
        if (TradeLineClassOf(line) == TTradeLineClass::Summary) {
            const TSummaryOpenPositionModel* summary = static_cast<TsummaryPosition&>(line).GetSummaryModel();
            const TInstrumentModel* instrument =
                summary ? InstrumentContainer().FindById(summary->InstrumentId) : nullptr;
            if (instrument)
                ShowCloseAllDialog(instrument->GetCcy1(), instrument->GetCcy2(), 0, AllAccounts(pane),
                                   summary->Side, pane.window());
        } else if (TradeLineClassOf(line) == TTradeLineClass::PAMPosition) {
            const TPAMOpenPositionPtr& group = static_cast<TPAMPosition&>(line).GetPAMModel();
            const TInstrumentModel* instrument =
                group ? InstrumentContainer().FindById(group->InstrumentId()) : nullptr;
            if (instrument)
                ShowCloseAllDialog(instrument->GetCcy1(), instrument->GetCcy2(), group->OpenRate(),
                                   AllAccounts(pane), group->Side(), pane.window());
        }
    });
}

void HedgeAllFromLine(TGrFrame& pane, TBg& line) {
    // The class is checked before the guard, so any other line does nothing and logs nothing.
    if (TradeLineClassOf(line) != TTradeLineClass::PAMPosition)
        return;
    GuardedCommand("Hedging all positions of a chart line", [&] {
        const TPAMOpenPositionPtr& group = static_cast<TPAMPosition&>(line).GetPAMModel();
        const TInstrumentModel* instrument =
            group ? InstrumentContainer().FindById(group->InstrumentId()) : nullptr;
        if (instrument)
            ShowHedgeAllDialog(instrument->GetCcy1(), instrument->GetCcy2(), group->OpenRate(),
                               AllAccounts(pane), group->Side(), pane.window());
    });
}

void StopOrLimitAllFromLine(TGrFrame& pane, TBg& line, bool stop) {
    if (TradeLineClassOf(line) != TTradeLineClass::PAMPosition)
        return;
    GuardedCommand("The stop or limit of a consolidated chart line", [&] {
        const TPAMOpenPositionPtr& group = static_cast<TPAMPosition&>(line).GetPAMModel();
        // A missing group, or a declined question about mixed rates, ends the command.
        if (!group || (group->HasMixedRates(stop) && !GoOnDespiteDifferent(stop)))
            return;
        ShowStopLimitForModel(group, stop, -1, pane.window());
    });
}

void EditTradeLineProperties(TGrFrame& pane, TBg& line) {
    ITradeLineDialogs* dialogs = Seam<ITradeLineDialogs>();
    if (!dialogs)
        return;
    // The line gets its own look only when the edit is accepted, but the pane is repainted either
    // way.
    if (dialogs->EditLineProperties(line, pane.window())) {
        line.SetOwnLook(true);
        if (IsTradeLine(line))
            StoreLooks(pane);
    }
    pane.FullRepaint();
}

void SetLineLookDefault(TGrFrame& pane, TBg& line) {
    // The line drops its own look and the pane repaints before the looks are stored.
    line.SetOwnLook(false);
    pane.FullRepaint();
    if (IsTradeLine(line))
        StoreLooks(pane);
}

void ResetTradeLabel(TGrFrame& pane, TBg& line) {
    // Only labelled ortho lines have a label to reset.
    if (!line.Is(TChartObjectKind::LabeledOrtLine))
        return;
    // The label goes back to its default place.
    static_cast<TlabeledOrtLine&>(line).Label().DefaultPlace = true;
    pane.FullRepaint();
    if (IsTradeLine(line))
        StoreLooks(pane);
}

void DeleteLineComment(TGrFrame& pane, TBg& line) {
    TBg* comment = line.GetComment();
    if (!comment)
        return;
    if (TGraphicsSet* set = pane.FirstGraphicsSet()) {
        // The comment is taken out of both the working and the user object lists.
        set->WorkingObjects().Remove(comment, false);
        set->UserObjects().Remove(comment, false);
    }
    // A look record refers to the comment; it must not keep it past this point.
    if (TGraphicsScreen* model = pane.Body() ? pane.Body()->ChartModel() : nullptr)
        if (const auto slot = TradeLineLookSlot(*model, line))
            if (TOrderPropertyModel* record = slot->List->FindUsed(slot->Id);
                record && !record->OwnsComment())
                record->ReferComment(nullptr);
    // The comment is detached from the line only after the lists and the look record have let go
    // of it.
    line.SetComment(nullptr);
    pane.FullRepaint();
}

void ResetLineComment(TGrFrame& pane, TBg& line) {
    if (!line.GetComment())
        return;
    // Puts the comment back at its anchored place; a line without a comment is left alone.
    line.AnchorComment();
    pane.FullRepaint();
}

void RemoveAlertOfLine(TBg& line) {
    ITradeLineDialogs* dialogs = Seam<ITradeLineDialogs>();
    // Works only on alerts, and only when the dialog seam exists.
    if (!dialogs || TradeLineClassOf(line) != TTradeLineClass::Alert)
        return;
    GuardedCommand("Removing the price alert of a chart line",
                   [&] { dialogs->RemovePriceAlert(static_cast<TGrAlert&>(line).GetModelId()); });
}

void RemoveIndicatorOrderOfLine(TBg& line) {
    IPaneIndicatorOrders* orders = Seam<IPaneIndicatorOrders>();
    // Works only on indicator orders, and only when the orders seam exists.
    if (!orders || TradeLineClassOf(line) != TTradeLineClass::IndicatorOrder)
        return;
    GuardedCommand("Removing the indicator order of a chart line",
                   [&] { orders->RemoveOrder(static_cast<TGrIndicatorOrder&>(line).GetModelId()); });
}

} // namespace korvane

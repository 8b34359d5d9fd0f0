#pragma once
#include "market/TradeSide.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace korvane {

class TBg;
class TGrFrame;

// What a trade-line item asks for.
enum class TTradeLineCommand : uint8_t {
    Change = 0,
    Stop = 1,
    Limit = 2,
    Remove = 3,
    Close = 4,
    Place = 5,
    CloseWithHedge = 6,
    Hedge = 7
};

// The dialogs of later subsystems that trade-line items open (bound by the composition step, read
// through Seam<ITradeLineDialogs>(); unbound, their items are disabled). Main thread.
class ITradeLineDialogs {
public:
    virtual ~ITradeLineDialogs() = default;
    // The line properties dialog on a trade, order, alert or indicator-order line; true on OK.
    virtual bool EditLineProperties(TBg& line, QWidget* owner) = 0;
    // Takes a price alert out of the program's alert list.
    virtual void RemovePriceAlert(const std::string& alertId) = 0;
};

// What the indicator-order dialog starts with: the chart's instrument, the side, the
// pane's price decimals and id, the clicked price and the indicator instances the pane shows.
struct TIndicatorOrderStart {
    int32_t InstrumentId = -1;
    TTradeSide Side = TTradeSide::Buy;
    int Digits = 4;
    double PaneId = 0;
    double Price = 0;
    std::vector<const void*> Indicators;
};
// The indicator-order dialog (the indicator-order subsystem implements it, read through
// Seam<IIndicatorOrderDialog>(); unbound, the pane menu's indicator-order items stay disabled).
class IIndicatorOrderDialog {
public:
    virtual ~IIndicatorOrderDialog() = default;
    virtual void ShowIndicatorOrderDialog(const TIndicatorOrderStart& start, QWidget* owner) = 0;
};
// An indicator order at the clicked price: nothing without a price pane or dialog, nor when the
// trader declines the indicator-order disclaimer ("IndOWarning").
void IndicatorOrderAtPrice(TGrFrame& pane, TTradeSide side, double price);

// The commands of the trade-line popups. They open the order dialogs (which check, confirm and
// send) or, to remove an order, ask and send its delete; a line without its model does nothing.
// The caller has checked that the line still exists. Modal; main thread.
void RunTradeLineCommand(TGrFrame& pane, TBg& line, TTradeLineCommand code);
// "Close All Positons" of a summary or consolidated line.
void CloseAllFromLine(TGrFrame& pane, TBg& line);
// "Hedge All Positions" of a consolidated line.
void HedgeAllFromLine(TGrFrame& pane, TBg& line);
// "Stop" or "Limit" of a consolidated line, for all its trades.
void StopOrLimitAllFromLine(TGrFrame& pane, TBg& line, bool stop);

// The look commands of a line: properties (own look on OK), back to the defaults, label back to
// its default place, and the comment's removal or default place. Trade lines store their look
// in the chart model afterwards; alert and indicator-order lines do not.
void EditTradeLineProperties(TGrFrame& pane, TBg& line);
void SetLineLookDefault(TGrFrame& pane, TBg& line);
void ResetTradeLabel(TGrFrame& pane, TBg& line);
void DeleteLineComment(TGrFrame& pane, TBg& line);
void ResetLineComment(TGrFrame& pane, TBg& line);
void RemoveAlertOfLine(TBg& line);
// The indicator order of the line leaves the indicator-order list (errors are logged).
void RemoveIndicatorOrderOfLine(TBg& line);

// The question before a consolidated line's stops or limits are edited though they differ.
std::string DifferentStopsQuestion(bool stop);

} // namespace korvane

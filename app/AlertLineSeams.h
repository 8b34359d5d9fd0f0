#pragma once
#include <memory>

namespace korvane {

class IOrderLineDropDialogs;
class IStoredLineModels;
class ITradeLineDialogs;
struct TAlertLists;

// The charts' price-alert and indicator-order lines: a stored line finds its alert or order, and
// "Remove" takes an alert out of the price-alert list. A line's "Properties" open the trading-line
// look dialog. A dropped alert line opens the alert editor at the new price; a dropped
// indicator-order line asks for the order's new level. Kept
// apart from the other adapters because the chart's line commands share a name with the
// trading library's commands. The composition step owns it. Main thread.
class TAlertLineSeams {
public:
    explicit TAlertLineSeams(TAlertLists& alerts);
    ~TAlertLineSeams();
    IStoredLineModels* StoredLineModels() const;
    ITradeLineDialogs* TradeLineDialogs() const;
    IOrderLineDropDialogs* OrderLineDropDialogs() const;

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
};

} // namespace korvane

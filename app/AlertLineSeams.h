#pragma once
#include <memory>

namespace korvane {

class IOrderLineDropDialogs;
class IStoredLineModels;
class ITradeLineDialogs;
class TalertList;

// The charts' price-alert lines: a stored line finds its alert, and "Remove" takes it out of the
// price-alert list; a dropped line opens the alert editor at the new price. A line's "Properties"
// open the trading-line look dialog. The indicator orders' models are not there yet: a stored
// indicator-order line keeps its id alone and a dropped one opens nothing. Kept
// apart from the other adapters because the chart's line commands share a name with the
// trading library's commands. The composition step owns it. Main thread.
class TAlertLineSeams {
public:
    explicit TAlertLineSeams(TalertList& alerts);
    ~TAlertLineSeams();
    IStoredLineModels* StoredLineModels() const;
    ITradeLineDialogs* TradeLineDialogs() const;
    IOrderLineDropDialogs* OrderLineDropDialogs() const;

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
};

} // namespace korvane

#pragma once
#include "alerts/TradingAction.h"
#include "alerts/TradingInstance.h"

#include "trading/TradeCommands.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// The one way a trading system's market order leaves: on the instance's account, for its amount in
// lots times the instrument's lot size and the account's lot ratio, on the side, hedge and trader
// range of the action, at the current dealing rate. Answers the request number; 0 when nothing was
// sent (no connection, no reference record, quote or account), and then one Activity Log line of
// kind 9 says so: the order is neither queued nor sent again. Main thread.
int32_t SendTradingSystemOrder(const ITradingInstance& instance, const TtradingAction& action);

// A market order of `lots` on the instrument for the account (its acct_id), on the side, at the
// current dealing rate of that side; nullopt with the reason when the instrument's reference record, the instrument, the account or
// its quote is missing. Trader range and hedge are left to the caller. Main thread.
std::optional<TCreateOrderParams> MarketOrderParams(int32_t instrumentId, const std::string& accountId, double lots,
                                                   bool sell, std::string& whyNot);

// Where a trading system's orders go: SendTradingSystemOrder in the program.
class ITradingSystemOrders {
public:
    virtual ~ITradingSystemOrders() = default;
    virtual int32_t Send(const ITradingInstance& instance, const TtradingAction& action) = 0;
};
ITradingSystemOrders& MarketTradingSystemOrders();

// The order's amount in currency units: lots x lot size x account ratio, rounded as the amount
// texts are ("0.0####").
double TradingSystemOrderAmount(double lots, int32_t lotSize, double accountRatio);

} // namespace korvane

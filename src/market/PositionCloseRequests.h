#pragma once
#include "market/TradeSide.h"

#include <cstdint>
#include <string>

namespace korvane {

// The requests that close and hedge positions, read through Seam<IPositionCloseRequests>(). The
// trading subsystem, which sits above the market data, binds its implementation at start-up;
// unbound, nothing is sent. Each answers its request number, 0 when nothing went out. Main thread.
class IPositionCloseRequests {
public:
    // "doCloseTrade": the amount in currency units; with hedge the trade closes against the
    // account's opposite trades.
    virtual int32_t ClosePosition(const std::string& tradeId, int32_t traderRange, bool hedge, double rate,
                                  double amount) = 0;
    // A market order for one account opening the other side of a position.
    virtual int32_t PlaceHedgeOrder(const std::string& accountId, int32_t instrumentId, TTradeSide side,
                                    double lots, double rate) = 0;

protected:
    ~IPositionCloseRequests() = default;
};

} // namespace korvane

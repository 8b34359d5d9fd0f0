#pragma once
#include "market/PositionCloseRequests.h"

namespace korvane {

// Sends the closes and hedge orders of the close dialogs: closes as trade requests, hedge
// orders as market orders of the order container. The composition step binds one.
class TPositionCloseSender : public IPositionCloseRequests {
public:
    int32_t ClosePosition(const std::string& tradeId, int32_t traderRange, bool hedge, double rate,
                          double amount) override;
    int32_t PlaceHedgeOrder(const std::string& accountId, int32_t instrumentId, TTradeSide side, double lots,
                            double rate) override;
};

} // namespace korvane

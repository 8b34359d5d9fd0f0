#include "trading/PositionCloseSender.h"

#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "trading/OrderContainer.h"
#include "trading/TradeRequests.h"

#include <stdexcept>

namespace korvane {

int32_t TPositionCloseSender::ClosePosition(const std::string& tradeId, int32_t traderRange, bool hedge,
                                            double rate, double amount) {
    // The request's "execution" 2 closes against the opposite trades.
    return TradeRequests().ClosePosition(tradeId, amount, rate, traderRange, hedge);
}

int32_t TPositionCloseSender::PlaceHedgeOrder(const std::string& accountId, int32_t instrumentId,
                                              TTradeSide side, double lots, double rate) {
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    if (!account)
        return 0;
    try {
        return OrderContainer().PlaceAccountOrder(
            {instrumentId, side == TTradeSide::Sell, TOrderCondition::Market, rate}, *account, true, lots,
            TOrderRequestContainer());
    } catch (const std::invalid_argument& e) {
        LogFailure("TPositionCloseSender.PlaceHedgeOrder", e);
        return 0;
    }
}

} // namespace korvane

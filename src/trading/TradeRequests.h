#pragma once
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "trading/TradeCommands.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The trading session's trade operations: each builds one trade request, hands it to the session
// (TradingSession()) and answers its request number, 0 when nothing was sent (no session, not
// logged in). The outcome arrives through the message batches. Requests whose reply never came
// are kept as unknown until a later batch carries the server's answer; they are never sent again.
// One global instance (TradeRequests()); main thread.
class TTradeRequests : public IOrderRequests, public ITradeOrderRequests {
public:
    // Who asked for an order, as the logs name it (the numbers are the log's origin kinds).
    enum class TOrderOrigin : uint8_t { User = 6, TradingSystem = 9, OneClick = 12, Unnamed = 13 };

    int32_t CreateOrder(const TCreateOrderParams& params, TOrderOrigin origin = TOrderOrigin::Unnamed);
    int32_t ClosePosition(const std::string& tradeId, double amount, double rate, int32_t traderRange,
                          bool atMarket);
    int32_t DeleteOrder(const std::string& orderId) override;
    int32_t ChangeOrderRate(const std::string& orderId, double rate) override;
    int32_t CreateStopOnTrade(const std::string& accountId, const std::string& tradeId, int32_t traderRange,
                              double rate) override;
    int32_t CreateLimitOnTrade(const std::string& accountId, const std::string& tradeId, int32_t traderRange,
                               double rate) override;
    int32_t CreateStopOnOrder(const std::string& accountId, const std::string& orderId, int32_t traderRange,
                              double rate) override;
    int32_t CreateLimitOnOrder(const std::string& accountId, const std::string& orderId, int32_t traderRange,
                               double rate) override;
    int32_t AcceptRejected(const std::string& orderId);

    // Registers with the batch dispatch, which resolves requests of unknown outcome (start-up;
    // once). The composition step binds it as the order and trade-order requests.
    void Bind();
    // Forgets the unknown requests (a new login: the snapshot shows what the server did).
    void ForgetUnknown() { unknown_.clear(); }
    // The requests whose outcome is still unknown.
    std::vector<std::shared_ptr<TLoggedCommand>> UnknownRequests() const;
    // Looks for the answers of unknown requests among a batch's elements.
    void ResolveFrom(const pugi::xml_node& batchRoot);

private:
    int32_t Send(const std::shared_ptr<TLoggedCommand>& request, const TCommandCallback& handler);
    int32_t SendConditional(char condType, uint8_t target, const std::string& accountId,
                            const std::string& id, int32_t traderRange, double rate);
    void NoteUnknown(const std::shared_ptr<TLoggedCommand>& request);

    std::vector<std::shared_ptr<TLoggedCommand>> unknown_;
    bool bound_ = false;
};

TTradeRequests& TradeRequests();
// Whether trade requests may go out now: the trading service is available.
bool IsTradingAvailable();

} // namespace korvane

#pragma once
#include "market/OpenPositionModel.h"
#include "market/PositionCloseRequests.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// What closing `lots` of a position sends.
struct TCloseRequest {
    std::string TradeId;
    int32_t TraderRange = 0;
    bool Hedge = false;
    double Rate = 0;
    double Amount = 0; // currency units
};

// The account's ratio, 1 when the account is unknown.
double AccountRatioOf(const std::string& accountId);
// None when the pair has no reference record: such a close cannot be sent.
std::optional<TCloseRequest> MakeCloseRequest(const TOpenPositionModel& position, double lots,
                                              int32_t traderRange, bool hedge);

enum class TCloseOutcome { Sent, NoReference, NotSent };
// Builds and sends one close; a close that could not go out is never reported as sent.
TCloseOutcome SendClose(const TOpenPositionModel& position, double lots, int32_t traderRange, bool hedge);

// Currency units of `lots` of the position's pair for its account.
double LotsInUnits(const TOpenPositionModel& position, double lots);
// The confirmation of an order that closes (part of) a position: `units` currency units,
// `amount2` and `rate` as shown, `orderType` naming the order.
std::string ClosingOrderConfirmation(const TOpenPositionModel& position, double units,
                                     const std::string& amount2, const std::string& rate,
                                     const std::string& orderType);
// The confirmation of closing `lots` of a position at its current closing price.
std::string CloseConfirmationText(const TOpenPositionModel& position, double lots, bool hedge);

// The positions a list dialog shows: those of the pair and side, at `openRate` (4 decimals;
// 0 = any), of marked accounts only unless `allAccounts`. Empty without a reference record.
std::vector<TOpenPositionPtr> PositionsToClose(const std::string& ccy1, const std::string& ccy2,
                                               double openRate, bool allAccounts, TTradeSide side);

// The single-trade actions an open trade allows: hedge while its side outweighs the other side
// of its account and pair, close with hedge while the other side holds lots, both only where
// the account may hedge, and none of the three where it may not close positions.
struct TTradeActions {
    bool Close = true;
    bool CloseWithHedge = false;
    bool Hedge = false;
};
TTradeActions TradeActionsOf(const TOpenPositionModel& trade);

// Lot totals of one account on the listed side and the opposite side, for hedging.
struct TAccInfo {
    std::string Key;
    double SameSide = 0;
    double OppositeSide = 0;
};
class TAccListInfo {
public:
    // The record of that account, created with zero totals when there is none.
    TAccInfo& Find(const std::string& key);

private:
    std::vector<TAccInfo> items_;
};

struct THedgeOrder {
    std::string AccountId;
    int32_t InstrumentId = 0;
    TTradeSide Side = TTradeSide::Buy; // the opposite of the position's
    double Lots = 0;
    double Rate = 0;
};
// One opposite order per listed position while its account's side outweighs the other side;
// `all` is every open position (for the per-account totals).
std::vector<THedgeOrder> PlanHedgeOrders(const std::vector<TOpenPositionPtr>& listed,
                                         const std::vector<TOpenPositionPtr>& all);

} // namespace korvane

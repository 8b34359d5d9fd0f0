#pragma once
#include "trading/TradeCommands.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// Lots of one account of an order request, and whether that account hedges.
struct TAmount {
    double Amount = 0;
    bool Hedge = false;
};

// An order for one or several accounts as a dialog, a grid or a chart fills it; the creator owns
// it and frees it after placing.
class TOrderRequestContainer {
public:
    void Add(TAccountModel* account, bool hedge, double lots);
    int Count() const { return static_cast<int>(accounts_.size()); }
    TAccountModel* Accounts(int index) const { return accounts_.at(static_cast<size_t>(index)); }
    double Amounts(int index) const { return amounts_.at(static_cast<size_t>(index)).Amount; }
    bool Hedges(int index) const { return amounts_.at(static_cast<size_t>(index)).Hedge; }

    int32_t TraderRange = 0;
    int32_t Duration = 0; // 0 or 1
    // The stop and limit rates as typed: placement names an account whose rate is no number.
    bool HasStop = false;
    std::string StopRate;
    bool HasLimit = false;
    std::string LimitRate;
    int32_t StopRange = 0;

private:
    std::vector<TAccountModel*> accounts_; // not owned
    std::vector<TAmount> amounts_;
};

// What one placement sends for every account of its request.
struct TOrderPlacement {
    int32_t InstrumentId = 0;
    bool Sell = false;
    TOrderCondition Condition = TOrderCondition::Market;
    double Rate = 0;
};

// Turns an order request into one create-order request per account, converting each account's
// lots into currency units. Results come back through the message batches. An account whose
// order cannot be placed (no reference record for the pair, a stop or limit rate that is not a
// number, nothing sent) does not stop the others; the trader is told which accounts failed.
// One global instance (OrderContainer()); main thread.
class TOrderContainer {
public:
    void PlaceOrder(const TOrderPlacement& placement, const TOrderRequestContainer& request);
    // One account's order of `lots`, with the stop, limit, ranges and duration of `request`; the
    // request number, 0 when nothing was sent. Throws std::invalid_argument for a stop or limit
    // rate that is not a number.
    int32_t PlaceAccountOrder(const TOrderPlacement& placement, const TAccountModel& account, bool hedge,
                              double lots, const TOrderRequestContainer& request);
};

TOrderContainer& OrderContainer();
void CreateOrderContainer();

} // namespace korvane

#pragma once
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
    uint8_t PercentAllocation = 0; // set by the dialogs; placement does not read it
    std::string Duration;          // "0" or "1"; empty counts as 0
    bool HasStop = false;
    std::string StopRate;
    bool HasLimit = false;
    std::string LimitRate;
    std::string StopRange; // integer text; empty counts as 0

private:
    std::vector<TAccountModel*> accounts_; // not owned
    std::vector<TAmount> amounts_;
};

// Turns an order request into one create-order request per account, converting each account's
// lots into currency units. Results come back through the message batches. An account whose
// order cannot be placed (no reference record for the pair, a stop or limit rate that is not a
// number, nothing sent) does not stop the others; the trader is told which accounts failed.
// One global instance (OrderContainer()); main thread.
class TOrderContainer {
public:
    // `orderClass`, `ignored` and `unused` are not part of the request.
    void PlaceOrder(int32_t instrumentId, int orderClass, bool ignored, bool market, const std::string& side,
                    const TOrderRequestContainer& request, double rate, double unused = 0);
    // One account's order; the request number, 0 when nothing was sent. Throws
    // std::invalid_argument for a stop or limit rate that is not a number.
    int32_t PlaceAccountOrder(int32_t instrumentId, const std::string& stopRange,
                              const std::string& limitRate, bool hasLimit, const std::string& stopRate,
                              bool hasStop, const TAccountModel& account, const std::string& hedge,
                              const std::string& duration, bool market, const std::string& side,
                              const std::string& accountId, double rate, int32_t traderRange, double lots);
};

TOrderContainer& OrderContainer();
void CreateOrderContainer();

} // namespace korvane

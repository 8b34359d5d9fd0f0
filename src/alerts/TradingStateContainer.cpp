/*
 * Builds, from the open positions, a map from "instrument/account" keys to position-side bits and
 * publishes it to readers. Refresh fills the working map without a lock, then copies it into the
 * published map under the exclusive lock; getAccState reads the published map under a shared lock.
 * Exceptions are logged, never passed on.
 */
#include "alerts/TradingStateContainer.h"

#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "market/OpenPositionContainer.h"

#include <exception>
#include <mutex>

namespace korvane {

namespace {

constexpr uint16_t BuyPosition = 0x1;
constexpr uint16_t SellPosition = 0x2;

void LogStateError(const std::string& operation, const std::exception& e) {
    WriteLog("Error in " + operation + ": " + e.what(), "error.log", LogLevel::Always, ServerNow());
}

} // namespace

// Instrument 12 and account "A7" give "12/A7"; MakeKey writes a numeric account the same way, so
// both kinds of key match.
std::string TTradingStateContainer::MakeKeyText(int32_t instrumentId, const std::string& accountId) {
    return std::to_string(instrumentId) + "/" + accountId;
}

std::string TTradingStateContainer::MakeKey(int32_t instrumentId, int64_t accountId) {
    return MakeKeyText(instrumentId, std::to_string(accountId));
}

int TTradingStateContainer::getAccState(const std::string& key) {
    try {
        std::shared_lock g(lock_);
        const auto found = published_.find(key);
        if (found == published_.end())
            return 0;
        const uint16_t state = found->second;
        // A buy and a sell on one key give 3; any value outside 1 to 3 reads as 0.
        return state >= 1 && state <= 3 ? state : 0;
    } catch (const std::exception& e) {
        LogStateError("TradingStateContainer.getAccState", e);
        return 0;
    }
}

void TTradingStateContainer::makeAISateByPositionContainer() {
    // Cleared first, so an account whose positions have closed loses its entry.
    working_.clear();
    try {
        const TOpenPositionContainer& positions = OpenPositionContainer();
        for (int i = 0; i < positions.Count(); ++i) {
            const TOpenPositionPtr position = positions.GetItem(i);
            if (!position)
                continue;
            // operator[] makes a zero entry for a new key, and the OR collects both sides across
            // positions.
            uint16_t& state = working_[MakeKeyText(position->InstrumentId, position->AccountId)];
            state |= position->Side == TTradeSide::Buy ? BuyPosition : SellPosition;
        }
    } catch (const std::exception& e) {
        // What was built so far is still published.
        LogStateError("makeAISateByPositionContainer.commitAccountsState", e);
    }
}

void TTradingStateContainer::commitAccountsState() {
    try {
        std::unique_lock g(lock_);
        // The whole map is copied under the exclusive lock, so a reader sees either the old or the
        // new set; the working map stays as built.
        published_ = working_;
    } catch (const std::exception& e) {
        LogStateError("TradingStateContainer.commitAccountsState", e);
    }
}

void TTradingStateContainer::Refresh() {
    makeAISateByPositionContainer();
    commitAccountsState();
}

} // namespace korvane

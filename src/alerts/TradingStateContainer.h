#pragma once
#include "market/SummaryOpenPositionContainer.h"
#include "market/TradingStateContainer.h"

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace korvane {

// Whether an account holds buy or sell positions on an instrument (bit 0x1 a buy, 0x2 a position
// of any other side), for the trading-system scripts. Rebuilt on the main thread from the open
// positions whenever their summary is recomputed (Refresh), read from any thread (getAccState):
// a reader sees the previous or the new whole set, never a rebuild in progress. Failures are
// written to the "error.log" detailed log; a failed read answers 0.
class TTradingStateContainer final : public ITradingStateContainer, public ITradingStateView {
public:
    static std::string MakeKeyText(int32_t instrumentId, const std::string& accountId);
    static std::string MakeKey(int32_t instrumentId, int64_t accountId);

    int getAccState(const std::string& key) override;
    // Rebuilds from the open positions, then publishes. Main thread.
    void Refresh() override;

private:
    using States = std::unordered_map<std::string, uint16_t>;

    void makeAISateByPositionContainer();
    void commitAccountsState();

    std::shared_mutex lock_;
    States published_;
    States working_; // main thread only
};

} // namespace korvane

#pragma once
#include "core/EventWaiterList.h"
#include "script/ScriptTradingInfo.h"

#include <mutex>
#include <unordered_map>

namespace korvane {

// What scripts read of the market, answered on the calculation threads: a copy of each
// instrument's point size, rebuilt on the main thread whenever the reference rates load, change
// or clear, and read under a lock. Position states come from the registered trading-state
// container. Listens from construction to destruction; made and destroyed on the main thread.
class TScriptMarketFacts final : public IScriptTradingInfo, public IEventWaiter {
public:
    TScriptMarketFacts();
    ~TScriptMarketFacts();
    TScriptMarketFacts(const TScriptMarketFacts&) = delete;
    TScriptMarketFacts& operator=(const TScriptMarketFacts&) = delete;

    double PipSize(int32_t instrumentId) override;
    int AccountState(const std::string& key) override;
    void Notify(void* sender, int32_t eventCode) override;

private:
    void Rebuild();

    std::mutex lock_;
    std::unordered_map<int32_t, double> pointSizes_;
};

} // namespace korvane

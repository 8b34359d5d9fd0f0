#pragma once
#include <string>

namespace korvane {

// The per-instrument, per-account position states (none, buy, sell, both) that scripts read. The
// trading-systems subsystem binds it; unbound, every state is none.
class ITradingStateContainer {
public:
    virtual void Refresh() = 0; // rebuilt from the open positions, then committed; main thread
    // The state of a key of instrument id + "/" + account id: 0 none, 1 buy, 2 sell, 3 both.
    // Scripts ask this on the calculation threads.
    virtual int getAccState(const std::string& key) = 0;

protected:
    ~ITradingStateContainer() = default;
};

} // namespace korvane

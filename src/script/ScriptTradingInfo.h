#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// Facts of the trading environment that scripts read outside a running trading system: the
// pip size of an instrument and the position state of an instrument and account. Read through
// Seam<IScriptTradingInfo>(); unbound, every fact is 0. Bound by the composition step (backed by
// the market's reference rates and trading-state container); read on the calculation threads, so
// an implementation answers from its own thread-safe copy.
class IScriptTradingInfo {
public:
    // 0 when the instrument has no reference-rate record.
    virtual double PipSize(int32_t instrumentId) = 0;
    // 0 none, 1 buy, 2 sell, 3 both, for a key of instrument id + "/" + account id.
    virtual int AccountState(const std::string& key) = 0;

protected:
    ~IScriptTradingInfo() = default;
};

} // namespace korvane

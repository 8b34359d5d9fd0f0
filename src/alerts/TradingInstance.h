#pragma once
#include "alerts/TradingSystemOutputs.h"
#include "core/DateTime.h"

#include <cstdint>
#include <string>

namespace korvane {

// What the trading-systems set reads and changes of one running trading-system instance while it
// turns the instance's output events into alerts and orders. Main thread.
class ITradingInstance {
public:
    virtual ~ITradingInstance() = default;

    virtual const std::string& InstanceId() const = 0; // "yyyymmddhhnnsszzz"
    virtual int32_t InstrumentId() const = 0;
    virtual int32_t IntervalCode() const = 0;    // 0: ticks
    virtual const std::string& Side() const = 0; // "B" runs on ask prices, "S" on bid prices
    virtual std::string Caption() const = 0;
    virtual bool IsTrading() const = 0;
    virtual void StopTrading() = 0;
    // 0 every tick, 1 complete bars.
    virtual uint8_t GetRealTimeEventKind() const = 0;
    virtual TTradingSystemPointDescriptorList& TradingOutputs() = 0;
    // Adds to the counter of that output; nothing when it has none.
    virtual void IncrementEventCount(const std::string& varName, int delta) = 0;
    virtual TDateTime LastEventBarTime() const = 0;
    virtual void SetLastEventBarTime(TDateTime time) = 0;
    // The account and amount (lots) the instance trades with now.
    virtual int64_t ActiveAccountId() const = 0;
    // The account chosen for it (saved, edited), which takes effect at its next compile or reset.
    virtual int64_t EditedAccountId() const = 0;
    virtual double TradingAmount() const = 0;
};

} // namespace korvane

#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// The trade requests that pending orders send, read through Seam<IOrderRequests>(). The trading
// subsystem, which sits above the market data, binds its implementation at start-up; unbound,
// nothing is sent. Every call answers the request number, 0 when nothing was sent. Main thread.
class IOrderRequests {
public:
    virtual ~IOrderRequests() = default;
    virtual int32_t DeleteOrder(const std::string& orderId) = 0;
    virtual int32_t ChangeOrderRate(const std::string& orderId, double rate) = 0;
    virtual int32_t CreateStopOnOrder(const std::string& accountId, const std::string& orderId,
                                      int32_t traderRange, double rate) = 0;
    virtual int32_t CreateLimitOnOrder(const std::string& accountId, const std::string& orderId,
                                       int32_t traderRange, double rate) = 0;
};

} // namespace korvane

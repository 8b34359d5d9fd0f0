#pragma once
#include "server/CommandResult.h"

namespace korvane {

// What the session asks of the market's tick and candle storage: whether it is active (the
// charts service reads as unavailable otherwise), and where the open candles of the instruments
// go. The composition step binds it, read through Seam<IChartsStorage>(); unbound, the charts
// service is unavailable and an open-candles reply is dropped. Main thread.
class IChartsStorage {
public:
    virtual ~IChartsStorage() = default;
    virtual bool IsActive() const = 0;
    // The reply of an open-candles request.
    virtual void OnInitialData(const TKOCommandResultPtr& reply) = 0;
};

} // namespace korvane

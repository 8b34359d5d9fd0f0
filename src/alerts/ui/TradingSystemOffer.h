#pragma once
#include "alerts/TradingSystem.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/ui/TradingSystemParams.h"

#include <memory>
#include <optional>

namespace korvane {

// What the trader chose for a trading system offered to a market: a private copy of the
// definition with the edited constants and output actions, the market and the account and amount.
struct TTradingSystemOffer {
    TTradingSystemMarket Market;
    std::unique_ptr<TtradingSystem> System;
    TTradingInfo Info;
};

// Asks for the settings of a new instance of the library definition: a copy whose outputs list
// every account, the first account with its trading-system amount, then the parameters dialog.
// None when the trader cancels. With no accounts the off-line account is loaded first. Main thread.
std::optional<TTradingSystemOffer> OfferTradingSystem(const TSignal& definition,
                                                      const TTradingSystemMarket& market);

} // namespace korvane

#pragma once
#include "alerts/TradingSystem.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/ui/TradingSystemParams.h"

#include <memory>
#include <optional>
#include <string>

namespace korvane {

class TGraphBase_Window;
class TTradingSystemsSet;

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

// Attaches a new instance of the library definition with that ID: the trading-system disclaimer
// first while "TSWarning" is on, then the offer; the instance on the chosen market compiled,
// linked to the chart's price pane when a chart is given, and started, not trading. Its id; empty
// when the trader cancelled or the definition is gone, or when the script did not compile (the
// information window says why and no instance stays). Main thread.
std::string AttachTradingSystem(TTradingSystemsSet& set, const std::string& definitionId,
                                const TTradingSystemMarket& market, TGraphBase_Window* chart);

// The parameters dialog for a running instance, on a copy of it: on OK with a change the
// instance stops, takes the edited parameters, account and output actions and is made again on
// its market (the holder given is gone then; one whose script does not compile keeps running
// as it was). True when anything changed. Main thread.
bool EditTradingSystemInstance(TTradingSystemsSet& set, TtradingSystemHolder& holder);

// Detaches the instance from every chart window, stops it and removes it from the set.
void RemoveTradingSystem(TTradingSystemsSet& set, const std::string& instanceId);

// The script editor on the instance's library definition, once its script password, if it has
// one, was typed. False when the definition is gone, the password was not given or no editor is
// bound. Main thread.
bool OpenTradingSystemScript(const TtradingSystemHolder& holder, QWidget* owner);

} // namespace korvane

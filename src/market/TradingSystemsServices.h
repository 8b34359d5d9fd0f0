#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace korvane {

// What the market data and the message handling ask of the trading systems and alerts. The
// trading-systems subsystem implements these and registers them at start-up; a slot left null
// means nobody listens. All calls come on the main thread.

// The running trading systems.
class ITradingSystemsSet {
public:
    // Passes a tick (side "B" or "S") to every trading-system view of that instrument and side.
    virtual void FeedTick(int32_t instrumentId, const std::string& side, TDateTime time, double rate) = 0;
    virtual void RefreshViews() = 0;

protected:
    ~ITradingSystemsSet() = default;
};

// The price alerts, kept in the per-user data file under "Alerts".
class IAlertList {
public:
    // Fires a copy of every price alert whose price the current quote of its side crossed.
    virtual void CheckRates() = 0;
    // Replaces the alerts with the children of root's "Alerts" (when it has "hasAlerts").
    virtual void LoadFromXML(const pugi::xml_node& root) = 0;
    // Replaces root's "Alerts" (with "hasAlerts" = "1") by one child per alert.
    virtual void SaveToXML(pugi::xml_node& root) = 0;

protected:
    ~IAlertList() = default;
};

// The per-instrument, per-account position states (none, buy, sell, both) that scripts read.
class ITradingStateContainer {
public:
    virtual void Refresh() = 0; // rebuilt from the open positions, then committed
    // The state of a key of instrument id + "/" + account id: 0 none, 1 buy, 2 sell, 3 both.
    // Unlike the other calls, scripts ask this on the calculation threads.
    virtual int getAccState(const std::string& key) = 0;

protected:
    ~ITradingStateContainer() = default;
};

// The indicator orders and labels, kept in the per-user data file under "Iorders".
class IIndicatorsOrderList {
public:
    virtual void LoadFromXML(const pugi::xml_node& root) = 0; // children of "Iorders" with "hasIorders"
    virtual void SaveToXML(pugi::xml_node& root) = 0;         // "Iorders" with "hasIorders" = "1"

protected:
    ~IIndicatorsOrderList() = default;
};

struct TTradingSystemsServices {
    ITradingSystemsSet* TradingSystemsSet = nullptr;
    IAlertList* AlertList = nullptr;
    ITradingStateContainer* TradingStateContainer = nullptr;
    IIndicatorsOrderList* IndicatorsOrderList = nullptr;
};

// The registered implementations; the trading-systems subsystem fills the slots.
TTradingSystemsServices& TradingSystemsServices();

} // namespace korvane

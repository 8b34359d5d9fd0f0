#pragma once
#include "market/SettingsUpDateWaiterList.h"

#include <functional>
#include <string>

namespace korvane {

// Tells the trader when the server opens or closes the market ("MARKET_STATUS") and when the
// trading day's interests are updated ("TRADING_DAY_STATUS"). Registered with the settings
// container while it lives; main thread, like the setting messages that reach it.
class TSettingUpdateNotify : public ISettingsUpDateWaiter {
public:
    // Where the notices go: the information window and an Activity Log line by default.
    struct Outputs {
        std::function<void(const std::string& text)> Information;
        std::function<void(const std::string& text)> ActivityLog;
    };

    explicit TSettingUpdateNotify(Outputs outputs = {});
    ~TSettingUpdateNotify();
    TSettingUpdateNotify(const TSettingUpdateNotify&) = delete;
    TSettingUpdateNotify& operator=(const TSettingUpdateNotify&) = delete;

    void SettingUpdated(const std::string& name) override;

private:
    void MarketNotice();
    void TradingDayNotice();

    Outputs outputs_;
};

} // namespace korvane

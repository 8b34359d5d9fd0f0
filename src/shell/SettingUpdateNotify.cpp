#include "shell/SettingUpdateNotify.h"

#include "core/Dictionary.h"
#include "core/ui/InformationDialog.h"
#include "market/SettingsContainer.h"
#include "settings/ProgramOptions.h"
#include "trading/TradingServices.h"

namespace korvane {

namespace {

constexpr const char* MarketStatus = "MARKET_STATUS";
constexpr const char* TradingDayStatus = "TRADING_DAY_STATUS";
// The trading day's close: interests are booked each time it is sent.
constexpr int InterestsUpdated = 2;
// Activity Log kind "Update".
constexpr MessageKind UpdateKind = 8;

} // namespace

TSettingUpdateNotify::TSettingUpdateNotify(Outputs outputs) : outputs_(std::move(outputs)) {
    if (!outputs_.Information)
        outputs_.Information = &TInformationDialog::AddMessage;
    if (!outputs_.ActivityLog)
        outputs_.ActivityLog = [](const std::string& text) { AddActivityLogLine(UpdateKind, text); };
    TSettingsUpDateWaiterList& waiters = SettingsContainer().Waiters();
    waiters.AddWaiter(this, TradingDayStatus);
    waiters.AddWaiter(this, MarketStatus);
}

TSettingUpdateNotify::~TSettingUpdateNotify() {
    SettingsContainer().Waiters().RemoveWaiter(this);
}

void TSettingUpdateNotify::SettingUpdated(const std::string& name) {
    if (name == TradingDayStatus)
        TradingDayNotice();
    else if (name == MarketStatus)
        MarketNotice();
}

void TSettingUpdateNotify::MarketNotice() {
    if (SettingsContainer().GetIntValue(MarketStatus, "", 0) != 0)
        outputs_.Information(
            Dictionary().GetText("AlertMSGMarketisclosedfortrading", "Market is closed for trading"));
    else
        outputs_.Information(
            Dictionary().GetText("AlertMSGMarketisopenfortrading", "Market is open for trading"));
}

void TSettingUpdateNotify::TradingDayNotice() {
    TSettingsContainer& settings = SettingsContainer();
    const int now = settings.GetIntValue(TradingDayStatus, "", 0);
    const int before = settings.GetPreviousIntValue(TradingDayStatus, "", 0);
    if (now != InterestsUpdated && now == before)
        return;
    const std::string text = Dictionary().GetText("AlertMSGTradingDayisClosed", "Interests are updated");
    TProgramOptions* options = ProgramOptions();
    if (options && options->GetBoolDef("DisplayInterestUpdateMessage", true))
        outputs_.Information(text);
    else
        outputs_.ActivityLog(text);
}

} // namespace korvane

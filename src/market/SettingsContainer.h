#pragma once
#include "market/Setting.h"
#include "market/SettingsUpDateWaiterList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// What loading the brand settings asks of the application shell, which binds it at start-up;
// unbound, the brand files are left as they are.
struct TSettingsLoadEffects {
    // Downloads `url` into `localFile` on its own thread when the sizes differ, then stores the
    // URL in `rememberedAddress` and rewrites the brand settings.
    std::function<void(const std::string& localFile, const std::string& url, std::string* rememberedAddress)>
        StartFileUpdate;
};

// The server settings of the snapshot and of "setting" messages, in arrival order, with
// listeners per setting name. One global instance; main thread only. Lookups never fail:
// values that are not numbers give the caller's default.
class TSettingsContainer {
public:
    void Clear(); // listeners stay
    // Reads the "setting" children of a "settings" node and applies the special settings
    // ("WARNING_LIMIT", "TIMESHIFT", brand texts). A "TIMESHIFT" beyond ±23 hours throws
    // std::out_of_range and stops the load there. No listener is called.
    void OpenFromXML(const pugi::xml_node& node);
    TSetting& AddFromNode(const pugi::xml_node& node);
    // A "setting" message: with "act" "U" updates (or adds) the setting and tells its listeners.
    void ApplySettingMessage(const pugi::xml_node& node);

    // The last setting of that name in any scope; appends an empty one when there is none.
    TSetting& GetSetting(const std::string& name);
    TSetting* FindByNameAndType(const std::string& name, const std::string& type);
    TSetting* FindScoped(const std::string& name, const std::string& systemId, const std::string& type);

    // Scope type "0", then "1", then any setting of that name.
    int GetIntValue(const std::string& name, const std::string& systemId, int def);
    int GetPreviousIntValue(const std::string& name, const std::string& systemId, int def);
    // Scope type "0", then "1"; the default when neither exists.
    std::string GetStrValue(const std::string& name, const std::string& systemId, const std::string& def);

    int Count() const { return static_cast<int>(items_.size()); }
    TSetting& Items(int index) { return *items_[static_cast<size_t>(index)]; }
    TSettingsUpDateWaiterList& Waiters() { return waiters_; }
    TSettingsLoadEffects& LoadEffects() { return effects_; }

private:
    int LookupInt(const std::string& name, const std::string& systemId, int def, bool previous);
    void ApplySpecial(const TSetting& setting);

    std::vector<std::unique_ptr<TSetting>> items_;
    TSettingsUpDateWaiterList waiters_;
    TSettingsLoadEffects effects_;
};

TSettingsContainer& SettingsContainer();
// The trader shift of side 'S' or 'B' in price units: the pips of "TRADER_SELL_RATE_SHIFT" or
// "TRADER_BUY_RATE_SHIFT" (0 when unset) times the point size. Every shown rate includes it.
double TraderRateShift(char side, double pointSize);
void CreateSettingsContainer();

} // namespace korvane

#pragma once
#include "market/QuoteSide.h"
#include "market/Setting.h"
#include "market/SettingsUpDateWaiterList.h"
#include "market/TextKeyIndex.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The server settings of the snapshot and of "setting" messages, in arrival order, with
// listeners per setting name. One global instance; main thread only. Lookups never fail:
// values that are not numbers give the caller's default. They go through hash indexes filled
// as settings are appended: a listed setting's name, scope type and system id must not change.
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
    TSetting& GetSetting(std::string_view name);
    // The last setting with all the given keys equal, or nullptr.
    TSetting* FindByNameAndType(std::string_view name, std::string_view type);
    TSetting* FindScoped(std::string_view name, std::string_view systemId, std::string_view type);

    // Scope type "0", then "1", then any setting of that name.
    int GetIntValue(std::string_view name, std::string_view systemId, int def);
    int GetPreviousIntValue(std::string_view name, std::string_view systemId, int def);
    // Scope type "0", then "1"; the default when neither exists.
    std::string GetStrValue(std::string_view name, std::string_view systemId, const std::string& def);

    // Grows with every load, added setting and setting message (not with a value written through
    // a reference handed out): a reader that caches values compares two readings.
    uint64_t ChangeCount() const { return changes_; }

    int Count() const { return static_cast<int>(items_.size()); }
    TSetting& Items(int index) { return *items_[static_cast<size_t>(index)]; }
    TSettingsUpDateWaiterList& Waiters() { return waiters_; }

private:
    int LookupInt(std::string_view name, std::string_view systemId, int def, bool previous);
    void ApplySpecial(const TSetting& setting);
    TSetting& Append(std::unique_ptr<TSetting> setting);

    std::vector<std::unique_ptr<TSetting>> items_;
    TTextKeyIndex<1, TSetting> byName_;
    TTextKeyIndex<2, TSetting> byNameAndType_;
    TTextKeyIndex<3, TSetting> byScope_; // name, system id, type
    TSettingsUpDateWaiterList waiters_;
    uint64_t changes_ = 0;
};

TSettingsContainer& SettingsContainer();
// The trader shift of a side in price units: the pips of "TRADER_SELL_RATE_SHIFT" (the bid) or
// "TRADER_BUY_RATE_SHIFT" (the ask; 0 when unset) times the point size. Every shown rate includes it.
double TraderRateShift(TQuoteSide side, double pointSize);

// The global settings container lives from its first use to the end of the process; this
// start-up step makes that first use happen in start-up order, before anything asks for it.
void CreateSettingsContainer();

} // namespace korvane

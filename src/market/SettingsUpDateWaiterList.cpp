#include "market/SettingsUpDateWaiterList.h"

#include <algorithm>

namespace korvane {

void TSettingsUpDateWaiterList::AddWaiter(ISettingsUpDateWaiter* waiter, const std::string& name) {
    if (waiter)
        FItems.push_back({waiter, name});
}

void TSettingsUpDateWaiterList::RemoveWaiter(ISettingsUpDateWaiter* waiter) {
    std::erase_if(FItems, [waiter](const TSettingsUpDateWaiterHolder& h) { return h.waiter == waiter; });
}

void TSettingsUpDateWaiterList::NotifyByName(const std::string& name) {
    // A copy: a listener may unregister itself or another while it is told; one removed
    // during the round is not called any more.
    const std::vector<TSettingsUpDateWaiterHolder> items = FItems;
    for (const auto& h : items) {
        if (h.name != name)
            continue;
        const bool registered = std::any_of(FItems.begin(), FItems.end(), [&h](const auto& item) {
            return item.waiter == h.waiter && item.name == h.name;
        });
        if (registered)
            h.waiter->SettingUpdated(name);
    }
}

} // namespace korvane

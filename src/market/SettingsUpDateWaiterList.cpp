#include "market/SettingsUpDateWaiterList.h"

#include <algorithm>

namespace korvane {

void TSettingsUpDateWaiterList::AddWaiter(ISettingsUpDateWaiter* waiter, const std::string& name) {
    if (waiter)
        items_.push_back({waiter, name});
}

void TSettingsUpDateWaiterList::RemoveWaiter(ISettingsUpDateWaiter* waiter) {
    std::erase_if(items_, [waiter](const TSettingsUpDateWaiterHolder& h) { return h.Waiter == waiter; });
}

void TSettingsUpDateWaiterList::NotifyByName(const std::string& name) {
    // A copy: a listener may unregister itself or another while it is told; one removed
    // during the round is not called any more.
    const std::vector<TSettingsUpDateWaiterHolder> items = items_;
    for (const auto& h : items) {
        if (h.Name != name)
            continue;
        const bool registered = std::any_of(items_.begin(), items_.end(), [&h](const auto& item) {
            return item.Waiter == h.Waiter && item.Name == h.Name;
        });
        if (registered)
            h.Waiter->SettingUpdated(name);
    }
}

} // namespace korvane

#include "core/EventWaiterList.h"

#include "core/DetailedLog.h"

#include <algorithm>

namespace korvane {

void TEventWaiterList::AddWaiter(IEventWaiter* waiter) {
    std::lock_guard lock(FLock);
    if (waiter && std::find(FWaiters.begin(), FWaiters.end(), waiter) == FWaiters.end())
        FWaiters.push_back(waiter);
}

void TEventWaiterList::RemoveWaiter(IEventWaiter* waiter) {
    std::lock_guard lock(FLock);
    const auto it = std::find(FWaiters.begin(), FWaiters.end(), waiter);
    if (it != FWaiters.end())
        FWaiters.erase(it);
}

int TEventWaiterList::IndexOfWaiter(IEventWaiter* waiter) const {
    std::lock_guard lock(FLock);
    const auto it = std::find(FWaiters.begin(), FWaiters.end(), waiter);
    return it == FWaiters.end() ? -1 : static_cast<int>(it - FWaiters.begin());
}

int TEventWaiterList::Count() const {
    std::lock_guard lock(FLock);
    return static_cast<int>(FWaiters.size());
}

void TEventWaiterList::NotifyAll(void* sender, int32_t eventCode) {
    std::lock_guard lock(FLock);
    // Index walk: a listener may remove itself or add another while it is told.
    for (size_t i = 0; i < FWaiters.size(); ++i) {
        IEventWaiter* waiter = FWaiters[i];
        try {
            waiter->Notify(sender, eventCode);
        } catch (const std::exception& e) {
            // A failing listener must not keep the others from hearing the change.
            LogFailure("TEventWaiterList.NotifyAll", e);
        }
        if (i >= FWaiters.size() || FWaiters[i] != waiter) {
            // The list changed under the call: go on after this listener's new place, or at
            // its old place when it removed itself (unsigned wrap-around is intended at 0).
            const auto it = std::find(FWaiters.begin(), FWaiters.end(), waiter);
            i = it != FWaiters.end() ? static_cast<size_t>(it - FWaiters.begin()) : i - 1;
        }
    }
}

} // namespace korvane

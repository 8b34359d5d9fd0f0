#include "core/EventWaiterList.h"

#include "core/DetailedLog.h"

#include <algorithm>

namespace korvane {

void TEventWaiterList::AddWaiter(IEventWaiter* waiter) {
    std::lock_guard lock(lock_);
    if (waiter && std::find(waiters_.begin(), waiters_.end(), waiter) == waiters_.end())
        waiters_.push_back(waiter);
    count_.store(waiters_.size(), std::memory_order_release);
}

void TEventWaiterList::RemoveWaiter(IEventWaiter* waiter) {
    std::lock_guard lock(lock_);
    const auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
    if (it != waiters_.end())
        waiters_.erase(it);
    count_.store(waiters_.size(), std::memory_order_release);
}

int TEventWaiterList::IndexOfWaiter(IEventWaiter* waiter) const {
    std::lock_guard lock(lock_);
    const auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
    return it == waiters_.end() ? -1 : static_cast<int>(it - waiters_.begin());
}

int TEventWaiterList::Count() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(waiters_.size());
}

void TEventWaiterList::NotifyAll(void* sender, int32_t eventCode) {
    if (count_.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard lock(lock_);
    // Index walk: a listener may remove itself or add another while it is told.
    for (size_t i = 0; i < waiters_.size(); ++i) {
        IEventWaiter* waiter = waiters_[i];
        try {
            waiter->Notify(sender, eventCode);
        } catch (const std::exception& e) {
            // A failing listener must not keep the others from hearing the change.
            LogFailure("TEventWaiterList.NotifyAll", e);
        }
        if (i >= waiters_.size() || waiters_[i] != waiter) {
            // The list changed under the call: go on after this listener's new place, or at
            // its old place when it removed itself (unsigned wrap-around is intended at 0).
            const auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
            i = it != waiters_.end() ? static_cast<size_t>(it - waiters_.begin()) : i - 1;
        }
    }
}

} // namespace korvane

#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace korvane {

// Codes with which a data container tells its listeners what happened.
enum WaiterEventCode : int32_t {
    WaiterItemChanged = 0xFFFF, // one item changed
    WaiterRefreshed = 1,        // refreshed after a message batch
    WaiterReloaded = 2,         // reloaded from a snapshot
    WaiterCleared = 3,
    WaiterReleased = 4, // the container is being destroyed: drop every pointer to it
};

// A listener of a data container or model.
class IEventWaiter {
public:
    virtual void Notify(void* sender, int32_t eventCode) = 0;

protected:
    ~IEventWaiter() = default;
};

// Listener list owned by the container or model that notifies through it. Listeners are kept
// by identity and not owned: a listener removes itself before it is destroyed. Any thread may
// use it; every operation holds one re-entrant lock, so a listener may add or remove itself
// (on the notifying thread) while it is being told. A listener that throws is skipped.
class TEventWaiterList {
public:
    void AddWaiter(IEventWaiter* waiter);
    void RemoveWaiter(IEventWaiter* waiter);
    int IndexOfWaiter(IEventWaiter* waiter) const;
    int Count() const;
    void NotifyAll(void* sender, int32_t eventCode);

private:
    mutable std::recursive_mutex lock_;
    std::vector<IEventWaiter*> waiters_;
    // waiters_.size(), written under the lock: telling no one takes no lock.
    std::atomic<size_t> count_{0};
};

} // namespace korvane

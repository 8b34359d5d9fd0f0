#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvane {

// Update-flag mailboxes: one 64-bit flag set per (target window, id), optionally bound to an
// instrument id and an interval code. Any thread ORs bits in; the owner takes and clears them.
// A mailbox lives until its owner removes it as the owner goes, so that a later owner at the
// same address starts with none; references stay valid until then. Lock order: the holder's
// list lock, then one mailbox lock; never the other way.

// Raised when a mailbox of its holder goes from empty to holding bits, so that the one thread
// that empties mailboxes can sleep while there is nothing to take. Raising an already raised
// signal is one atomic exchange; only the first raise after a Clear takes the lock to wake.
class TKOMailboxSignal {
public:
    void Raise() {
        if (raised_.exchange(true, std::memory_order_acq_rel))
            return;
        Notify();
    }
    // Clears the signal; true when it was raised.
    bool Clear() { return raised_.exchange(false, std::memory_order_acq_rel); }
    // Wakes the waiter without raising, e.g. so that it notices a stop.
    void Notify() {
        { std::lock_guard guard(lock_); }
        wake_.notify_all();
    }
    // Until raised or stop() holds.
    template <class Stop> void WaitRaised(Stop stop) {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [&] { return raised_.load(std::memory_order_acquire) || stop(); });
    }
    // A pause that only stop() cuts short.
    template <class Stop> void Pause(std::chrono::milliseconds time, Stop stop) {
        std::unique_lock guard(lock_);
        wake_.wait_for(guard, time, stop);
    }

private:
    std::atomic<bool> raised_{false};
    std::mutex lock_;
    std::condition_variable wake_;
};

class TKOInternalMessage {
public:
    TKOInternalMessage(const void* target, int32_t id, TKOMailboxSignal* signal = nullptr)
        : target_(target), id_(id), signal_(signal) {}

    void AddFlags(uint64_t flags) {
        if (flags_.fetch_or(flags, std::memory_order_acq_rel) == 0 && flags != 0 && signal_)
            signal_->Raise();
    }
    void AddFlags(uint32_t low, uint32_t high) { AddFlags(uint64_t{high} << 32 | low); }
    // Returns the flags and clears them in one step: a concurrent post lands in this take or the next.
    uint64_t TakeFlags() { return flags_.exchange(0, std::memory_order_acq_rel); }

    void Bind(int32_t instrumentId, int32_t intervalCode);
    bool IsBoundTo(int32_t instrumentId) const;
    bool IsBoundTo(int32_t instrumentId, int32_t intervalCode) const;

    const void* Target() const { return target_; }
    int32_t Id() const { return id_; }

private:
    mutable std::mutex lock_; // guards the binding; the flags are atomic
    std::atomic<uint64_t> flags_{0};
    std::optional<int32_t> boundInstrument_;
    int32_t boundInterval_ = 0;
    const void* const target_;
    const int32_t id_;
    TKOMailboxSignal* const signal_;
};

class TKOInternalMessageHolder {
public:
    // The first mailbox of (target, id), or nullptr.
    TKOInternalMessage* FindMessage(const void* target, int32_t id) const;
    // The mailbox of (target, id), created and listed when missing.
    TKOInternalMessage& GetMessage(const void* target, int32_t id);
    TKOInternalMessage& RegisterTarget(const void* target, int32_t id) { return GetMessage(target, id); }
    TKOInternalMessage& MessageOf(const void* target, int32_t id) { return GetMessage(target, id); }

    // The owner goes: its mailbox and the bits left in it go too. Whoever takes from the mailbox
    // must have stopped before.
    void RemoveTarget(const void* target, int32_t id);

    void PostToAll(uint64_t flags);
    // Creates the mailbox when missing.
    void PostTo(uint64_t flags, const void* target, int32_t id);
    void PostToBound(int32_t instrumentId, uint64_t flags);
    void PostToBoundTag(int32_t instrumentId, int32_t intervalCode, uint64_t flags);
    // Raised whenever one of this holder's mailboxes receives bits while empty.
    TKOMailboxSignal& Signal() { return signal_; }

private:
    TKOInternalMessage* FindLocked(const void* target, int32_t id) const;
    TKOInternalMessage& GetLocked(const void* target, int32_t id);
    template <class Pred> void PostWhere(uint64_t flags, Pred pred);

    mutable std::mutex listLock_;
    std::vector<std::unique_ptr<TKOInternalMessage>> messages_;
    std::atomic<bool> any_{false}; // set under the list lock: a post to no mailbox takes no lock
    TKOMailboxSignal signal_;
};

// The one holder of the process.
TKOInternalMessageHolder& KOInternalMessageHolder();

} // namespace korvane

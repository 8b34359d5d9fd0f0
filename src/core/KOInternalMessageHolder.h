#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvane {

// Update-flag mailboxes: one 64-bit flag set per (target window, id), optionally bound to an
// instrument id and an interval code. Any thread ORs bits in; the owner takes and clears them.
// Mailboxes live as long as the process (the holder never removes one), so references stay
// valid. Lock order: the holder's list lock, then one mailbox lock; never the other way.

class TKOInternalMessage {
public:
    TKOInternalMessage(const void* target, int32_t id) : target_(target), id_(id) {}

    void AddFlags(uint64_t flags) { flags_.fetch_or(flags, std::memory_order_acq_rel); }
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
};

class TKOInternalMessageHolder {
public:
    // The first mailbox of (target, id), or nullptr.
    TKOInternalMessage* FindMessage(const void* target, int32_t id) const;
    // The mailbox of (target, id), created and listed when missing.
    TKOInternalMessage& GetMessage(const void* target, int32_t id);
    TKOInternalMessage& RegisterTarget(const void* target, int32_t id) { return GetMessage(target, id); }
    TKOInternalMessage& MessageOf(const void* target, int32_t id) { return GetMessage(target, id); }

    void PostToAll(uint64_t flags);
    void PostTo(uint64_t flags, const void* target, int32_t id) { GetMessage(target, id).AddFlags(flags); }
    void PostToBound(int32_t instrumentId, uint64_t flags);
    void PostToBoundTag(int32_t instrumentId, int32_t intervalCode, uint64_t flags);

private:
    TKOInternalMessage* FindLocked(const void* target, int32_t id) const;
    template <class Pred> void PostWhere(uint64_t flags, Pred pred);

    mutable std::mutex listLock_;
    std::vector<std::unique_ptr<TKOInternalMessage>> messages_;
    std::atomic<bool> any_{false}; // set under the list lock: a post to no mailbox takes no lock
};

// The one holder of the process.
TKOInternalMessageHolder& KOInternalMessageHolder();

} // namespace korvane

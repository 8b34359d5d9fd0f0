#include "core/KOInternalMessageHolder.h"

namespace korvane {

void TKOInternalMessage::Bind(int32_t instrumentId, int32_t intervalCode) {
    std::lock_guard lock(lock_);
    boundInstrument_ = instrumentId;
    boundInterval_ = intervalCode;
}

bool TKOInternalMessage::IsBoundTo(int32_t instrumentId) const {
    std::lock_guard lock(lock_);
    return boundInstrument_ == instrumentId;
}

bool TKOInternalMessage::IsBoundTo(int32_t instrumentId, int32_t intervalCode) const {
    std::lock_guard lock(lock_);
    return boundInstrument_ == instrumentId && boundInterval_ == intervalCode;
}

TKOInternalMessage* TKOInternalMessageHolder::FindLocked(const void* target, int32_t id) const {
    for (const auto& m : messages_)
        if (m->Id() == id && m->Target() == target)
            return m.get();
    return nullptr;
}

TKOInternalMessage* TKOInternalMessageHolder::FindMessage(const void* target, int32_t id) const {
    std::lock_guard lock(listLock_);
    return FindLocked(target, id);
}

TKOInternalMessage& TKOInternalMessageHolder::GetLocked(const void* target, int32_t id) {
    if (TKOInternalMessage* found = FindLocked(target, id))
        return *found;
    messages_.push_back(std::make_unique<TKOInternalMessage>(target, id, &signal_));
    any_.store(true, std::memory_order_release);
    return *messages_.back();
}

TKOInternalMessage& TKOInternalMessageHolder::GetMessage(const void* target, int32_t id) {
    std::lock_guard lock(listLock_);
    return GetLocked(target, id);
}

void TKOInternalMessageHolder::RemoveTarget(const void* target, int32_t id) {
    std::lock_guard lock(listLock_);
    std::erase_if(messages_, [&](const auto& m) { return m->Id() == id && m->Target() == target; });
}

void TKOInternalMessageHolder::PostTo(uint64_t flags, const void* target, int32_t id) {
    // Under the list lock, so that the mailbox cannot go between finding and posting.
    std::lock_guard lock(listLock_);
    GetLocked(target, id).AddFlags(flags);
}

template <class Pred> void TKOInternalMessageHolder::PostWhere(uint64_t flags, Pred pred) {
    if (!any_.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(listLock_);
    for (const auto& m : messages_)
        if (pred(*m))
            m->AddFlags(flags);
}

void TKOInternalMessageHolder::PostToAll(uint64_t flags) {
    PostWhere(flags, [](const TKOInternalMessage&) { return true; });
}

void TKOInternalMessageHolder::PostToBound(int32_t instrumentId, uint64_t flags) {
    PostWhere(flags, [&](const TKOInternalMessage& m) { return m.IsBoundTo(instrumentId); });
}

void TKOInternalMessageHolder::PostToBoundTag(int32_t instrumentId, int32_t intervalCode, uint64_t flags) {
    PostWhere(flags, [&](const TKOInternalMessage& m) { return m.IsBoundTo(instrumentId, intervalCode); });
}

TKOInternalMessageHolder& KOInternalMessageHolder() {
    static TKOInternalMessageHolder holder;
    return holder;
}

} // namespace korvane

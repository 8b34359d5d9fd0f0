#include "core/KOInternalMessageHolder.h"

namespace korvane {

void TKOInternalMessage::Bind(int32_t instrumentId, int32_t intervalCode) {
    std::lock_guard lock(FLock);
    FBoundInstrument = instrumentId;
    FBoundInterval = intervalCode;
}

bool TKOInternalMessage::IsBoundTo(int32_t instrumentId) const {
    std::lock_guard lock(FLock);
    return FBoundInstrument == instrumentId;
}

bool TKOInternalMessage::IsBoundTo(int32_t instrumentId, int32_t intervalCode) const {
    std::lock_guard lock(FLock);
    return FBoundInstrument == instrumentId && FBoundInterval == intervalCode;
}

TKOInternalMessage* TKOInternalMessageHolder::FindLocked(const void* target, int32_t id) const {
    for (const auto& m : FMessages)
        if (m->Id() == id && m->Target() == target)
            return m.get();
    return nullptr;
}

TKOInternalMessage* TKOInternalMessageHolder::FindMessage(const void* target, int32_t id) const {
    std::lock_guard lock(FListLock);
    return FindLocked(target, id);
}

TKOInternalMessage& TKOInternalMessageHolder::GetMessage(const void* target, int32_t id) {
    std::lock_guard lock(FListLock);
    if (TKOInternalMessage* found = FindLocked(target, id))
        return *found;
    FMessages.push_back(std::make_unique<TKOInternalMessage>(target, id));
    return *FMessages.back();
}

template <class Pred> void TKOInternalMessageHolder::PostWhere(uint64_t flags, Pred pred) {
    std::lock_guard lock(FListLock);
    for (const auto& m : FMessages)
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

#include "core/StringContainer.h"

namespace korvane {

void TStringContainer::GetInterface(std::shared_ptr<void>& out) const {
    std::lock_guard lock(referenceLock_);
    out = reference_;
}

void TStringContainer::SetInterface(std::shared_ptr<void> reference) {
    std::lock_guard lock(referenceLock_);
    reference_ = std::move(reference);
}

} // namespace korvane

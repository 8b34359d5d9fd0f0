#include "core/StringContainer.h"

namespace korvane {

void TStringContainer::GetInterface(std::shared_ptr<void>& out) const {
    std::lock_guard lock(m_referenceLock);
    out = m_reference;
}

void TStringContainer::SetInterface(std::shared_ptr<void> reference) {
    std::lock_guard lock(m_referenceLock);
    m_reference = std::move(reference);
}

} // namespace korvane

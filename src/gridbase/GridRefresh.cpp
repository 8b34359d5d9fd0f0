#include "gridbase/GridRefresh.h"

namespace korvane {

bool TRefreshCoalescer::Request(int32_t code) {
    std::lock_guard guard(lock_);
    const bool first = !pending_;
    if (first || code_ != GridFullRebuildCode)
        code_ = code;
    pending_ = true;
    return first;
}

std::optional<int32_t> TRefreshCoalescer::Take() {
    std::lock_guard guard(lock_);
    if (!pending_)
        return std::nullopt;
    pending_ = false;
    return code_;
}

} // namespace korvane

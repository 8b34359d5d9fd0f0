#pragma once
#include <cstdint>
#include <mutex>
#include <optional>

namespace korvane {

// The grids' refresh message, kept as its number because windows post it by number.
constexpr int WM_GRID_REFRESH = 1334;

// Event code that forces a full rebuild of a grid (one item changed somewhere).
constexpr int32_t GridFullRebuildCode = 0xFFFF;

// Merges the refresh requests of one grid frame that arrive before its posted refresh is
// handled, so a burst of container changes gives one rebuild. A pending full-rebuild code is
// never lost: it wins over every other code merged with it; otherwise the last code counts.
// Any thread may request; the frame takes on its own thread.
class TRefreshCoalescer {
public:
    // Records the code; true when nothing was pending, i.e. the caller must post one refresh.
    bool Request(int32_t code);
    // The merged code of the pending requests (clearing them); empty when none is pending.
    std::optional<int32_t> Take();

private:
    std::mutex lock_;
    bool pending_ = false;
    int32_t code_ = 0;
};

} // namespace korvane

#pragma once
#include "market/CandleIntervals.h"
#include "market/QuoteSide.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace korvane {

// Per-instrument holder grid: one row per interval code (IntervalRow) for each side and
// instrument id. Every id gets its rows, whatever ids the server sends. `Ptr` is the owning
// pointer type of the cells. Not locked; the owner's thread rules apply.
template <class Ptr> class TMatrix {
public:
    using Rows = std::array<Ptr, IntervalCount>;

    // The rows of (side, id), or nullptr when none were made.
    Rows* Find(TQuoteSide side, int32_t instrumentId) {
        if (cells_.empty()) // every quote asks, mostly before any holder exists
            return nullptr;
        const auto it = cells_.find(Key(side, instrumentId));
        return it == cells_.end() ? nullptr : &it->second;
    }
    // The rows of (side, id), made empty when missing.
    Rows& Get(TQuoteSide side, int32_t instrumentId) { return cells_[Key(side, instrumentId)]; }
    // The cell of (side, id, row), or nullptr for a row outside the table or an empty cell.
    auto* Cell(TQuoteSide side, int32_t instrumentId, int row) {
        Rows* rows = row >= 0 && row < IntervalCount ? Find(side, instrumentId) : nullptr;
        return rows ? (*rows)[static_cast<size_t>(row)].get() : nullptr;
    }
    template <class F> void ForEachRows(F f) {
        for (auto& [key, rows] : cells_)
            f(rows);
    }
    void Clear() { cells_.clear(); }

private:
    static int64_t Key(TQuoteSide side, int32_t instrumentId) {
        return int64_t{instrumentId} * 2 + (side == TQuoteSide::Ask ? 1 : 0);
    }
    std::unordered_map<int64_t, Rows> cells_;
};

} // namespace korvane

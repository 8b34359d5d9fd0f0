#pragma once
#include "core/MainThread.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace korvane {

// Owners the main thread frees over several turns: closing thousands of trades at once leaves
// tens of thousands of models and chart lines whose freeing alone would hold the thread too long.
// At most perTurn are freed a turn, through PostToMainThreadLater; a set no larger than that is
// freed at once. What they free must not need anything that can go before them (their pane,
// their group): only plain models and lines taken out of their group qualify. Main thread.
inline constexpr size_t ReleasedPerTurn = 2000;

template <class T> void ReleaseInSlices(std::vector<T> owners, size_t perTurn = ReleasedPerTurn) {
    if (owners.size() <= perTurn)
        return;
    struct Rest {
        static void Later(std::shared_ptr<std::vector<T>> rest, size_t perTurn) {
            PostToMainThreadLater([rest, perTurn] {
                rest->erase(rest->end() - static_cast<std::ptrdiff_t>(std::min(perTurn, rest->size())), rest->end());
                if (!rest->empty())
                    Later(rest, perTurn);
            });
        }
    };
    Rest::Later(std::make_shared<std::vector<T>>(std::move(owners)), perTurn);
}

} // namespace korvane

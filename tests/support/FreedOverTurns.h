#pragma once
// Drains the main-thread queue a turn at a time while the objects held weakly are freed: no turn
// frees more than perTurn (nor the work before the first), and all are freed in the end.
#include "core/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace korvane::test {

// Answers the number of turns that ran.
template <class T> int ExpectFreedOverTurns(const std::vector<std::weak_ptr<T>>& held, size_t perTurn) {
    const auto freed = [&] {
        return size_t(std::count_if(held.begin(), held.end(), [](const auto& t) { return t.expired(); }));
    };
    size_t before = freed();
    EXPECT_LE(before, perTurn);
    int turns = 0;
    while (DrainMainThreadQueue() > 0) {
        ++turns;
        EXPECT_LE(freed() - before, perTurn) << "turn " << turns;
        before = freed();
    }
    EXPECT_EQ(freed(), held.size());
    return turns;
}

} // namespace korvane::test

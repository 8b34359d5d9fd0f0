#include "core/MainThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace korvane;

TEST(MainThread, PostedWorkRunsInOrderWhenDrained) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            PostToMainThread([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(DrainMainThreadQueue(), 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(MainThread, SynchronousCallWaitsAndRethrows) {
    int value = 0;
    bool threw = false;
    std::thread worker([&] {
        RunOnMainThread([&] { value = 42; });
        try {
            RunOnMainThread([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
    });
    while (!threw) {
        DrainMainThreadQueue();
        std::this_thread::yield();
        if (value == 42 && threw)
            break;
    }
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(threw);
}

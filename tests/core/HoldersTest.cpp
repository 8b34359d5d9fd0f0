#include "core/Semaphores.h"
#include "core/StringContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace korvane;

TEST(Holders, BoolSemaphoreIsATestAndSet) {
    TBoolSemaphore busy;
    busy.Release(); // releasing a clear flag leaves it clear
    EXPECT_FALSE(busy.IsSet());
    EXPECT_TRUE(busy.TryAcquire());
    EXPECT_TRUE(busy.IsSet());
    EXPECT_FALSE(busy.TryAcquire());
    busy.Release();
    EXPECT_TRUE(busy.TryAcquire());
}

TEST(Holders, ExactlyOneOfManyThreadsAcquires) {
    for (int round = 0; round < 20; ++round) {
        TBoolSemaphore busy;
        std::atomic<int> winners{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                while (!go)
                    std::this_thread::yield();
                if (busy.TryAcquire())
                    ++winners;
            });
        go = true;
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(winners, 1);
    }
}

TEST(Holders, CountersAndValues) {
    TIntSemaphore counter;
    counter.Decrement();
    EXPECT_EQ(counter.GetValue(), -1);
    counter.Increment();
    EXPECT_EQ(counter.GetValue(), 0);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                counter.Increment();
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(counter.GetValue(), 40000);

    TBoolValSemaphore flag;
    EXPECT_FALSE(flag.GetValue());
    flag.SetValue(true);
    EXPECT_TRUE(flag.GetValue());
}

TEST(Holders, StringContainerStartsEmptyAndSharesItsReference) {
    TStringContainer c;
    std::shared_ptr<void> ref = std::make_shared<int>(1);
    c.GetInterface(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(c.Text, "");
    EXPECT_EQ(c.Number, 0);
    EXPECT_FALSE(c.FirstFlag || c.SecondFlag || c.OnError || c.OnData || c.OnExtra);

    auto node = std::make_shared<std::string>("news");
    c.SetInterface(node);
    c.GetInterface(ref);
    EXPECT_EQ(*std::static_pointer_cast<std::string>(ref), "news");
    EXPECT_EQ(node.use_count(), 3); // the copy holds its own count
}

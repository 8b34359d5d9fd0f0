// The main-thread queue bound to Qt's event loop, as the program binds it.
#include "core/MainThread.h"
#include "core/ui/MainThreadBinding.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace korvane;

// A worker that keeps queueing work faster than the main thread runs it cannot hold the event
// loop: a timer due once the first item has run fires while the worker is still queueing.
TEST(MainThreadBinding, AWorkerQueueingWithoutPauseLeavesTheEventLoopRoom) {
    BindMainThreadQueueToEventLoop();
    constexpr int items = 1000;
    std::atomic<int> ran = 0, ranWhenTimerFired = -1;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ranWhenTimerFired = ran.load(); });
    std::thread worker([&] {
        PostToMainThread([&] { timer.start(); });
        for (int i = 0; i < items; ++i) {
            PostToMainThread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
            });
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    QElapsedTimer clock;
    clock.start();
    while ((ranWhenTimerFired < 0 || ran < items) && clock.elapsed() < 20000)
        QCoreApplication::processEvents();
    worker.join();
    while (DrainMainThreadQueue() > 0) {
    }
    SetMainThreadWakeup(nullptr);
    ASSERT_GE(ranWhenTimerFired, 0);
    EXPECT_LT(ranWhenTimerFired, items / 2);
}

// The main-thread queue bound to Qt's event loop, as the program binds it.
#include "core/MainThread.h"
#include "core/ui/MainThreadBinding.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace korvane;

// Slices of long work, each queueing the next for later, leave the event loop room between them:
// a timer due when the first is queued runs before the last, as input would.
TEST(MainThreadBinding, WorkQueuedForLaterLetsTheEventLoopRunBetweenSlices) {
    BindMainThreadQueueToEventLoop();
    std::vector<std::string> order;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { order.push_back("timer"); });
    std::function<void(int)> slice = [&](int n) {
        order.push_back("slice " + std::to_string(n));
        if (n < 3)
            PostToMainThreadLater([&slice, n] { slice(n + 1); });
    };
    PostToMainThread([&] {
        timer.start();
        PostToMainThreadLater([&slice] { slice(1); });
    });
    QElapsedTimer clock;
    clock.start();
    while (order.size() < 4 && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    SetMainThreadWakeup(nullptr);
    for (auto& o : order) printf("[%s] ", o.c_str()); printf("\n");
    ASSERT_EQ(order.size(), 4u);
    const auto at = [&](const std::string& what) { return std::find(order.begin(), order.end(), what) - order.begin(); };
    EXPECT_LT(at("timer"), at("slice 3"));
    EXPECT_LT(at("slice 1"), at("slice 2"));
    EXPECT_LT(at("slice 2"), at("slice 3"));
}

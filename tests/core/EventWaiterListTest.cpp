#include "core/EventWaiterList.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace korvane;

namespace {

struct TRecordingWaiter : IEventWaiter {
    std::string name;
    std::string* log;
    std::function<void()> onNotify;
    TRecordingWaiter(std::string n, std::string* l) : name(std::move(n)), log(l) {}
    void Notify(void* sender, int32_t code) override {
        *log += name + ":" + std::to_string(code) + (sender ? "" : "?") + " ";
        if (onNotify)
            onNotify();
    }
};

} // namespace

TEST(EventWaiterList, RegistersOnceRemovesByIdentityAndNotifiesInOrder) {
    std::string log;
    TRecordingWaiter a("a", &log), b("b", &log), c("c", &log);
    TEventWaiterList list;
    int sender = 0;
    list.NotifyAll(&sender, 1); // empty list: nothing happens
    list.AddWaiter(&a);
    list.AddWaiter(&b);
    list.AddWaiter(&a);
    list.AddWaiter(&c);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOfWaiter(&b), 1);
    list.RemoveWaiter(&b);
    list.RemoveWaiter(&b); // absent: no-op
    EXPECT_EQ(list.IndexOfWaiter(&b), -1);
    list.NotifyAll(&sender, 0xFFFF);
    EXPECT_EQ(log, "a:65535 c:65535 ");
}

TEST(EventWaiterList, ThrowingListenerIsSkippedAndOthersAreTold) {
    std::string log;
    TRecordingWaiter a("a", &log), b("b", &log), c("c", &log);
    b.onNotify = [] { throw std::runtime_error("listener failed"); };
    TEventWaiterList list;
    list.AddWaiter(&a);
    list.AddWaiter(&b);
    list.AddWaiter(&c);
    int sender = 0;
    list.NotifyAll(&sender, 2);
    EXPECT_EQ(log, "a:2 b:2 c:2 ");
}

TEST(EventWaiterList, ListenerMayRemoveItselfWhileBeingTold) {
    std::string log;
    TEventWaiterList list;
    TRecordingWaiter a("a", &log), b("b", &log), c("c", &log);
    a.onNotify = [&] { list.RemoveWaiter(&a); };
    list.AddWaiter(&a);
    list.AddWaiter(&b);
    list.AddWaiter(&c);
    int sender = 0;
    list.NotifyAll(&sender, 1);
    list.NotifyAll(&sender, 3);
    EXPECT_EQ(log, "a:1 b:1 c:1 b:3 c:3 ");
}

TEST(EventWaiterList, RegistrationFromAnotherThreadWaitsForTheRound) {
    std::string log;
    TEventWaiterList list;
    TRecordingWaiter a("a", &log), late("late", &log);
    std::thread other;
    a.onNotify = [&] {
        if (!other.joinable())
            other = std::thread([&] { list.AddWaiter(&late); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(list.IndexOfWaiter(&late), -1); // still blocked on the lock
    };
    list.AddWaiter(&a);
    int sender = 0;
    list.NotifyAll(&sender, 1);
    other.join();
    EXPECT_EQ(list.IndexOfWaiter(&late), 1);
}

#include "core/KOInternalMessageHolder.h"
#include "core/ChartUpdateFlags.h"

#include <gtest/gtest.h>

#include <thread>

using namespace korvane;

namespace {
struct TFakeWindow {
    int unused = 0;
};
} // namespace

TEST(KOInternalMessages, PostsAccumulateUntilTaken) {
    TKOInternalMessageHolder holder;
    TFakeWindow w;
    EXPECT_EQ(holder.FindMessage(&w, 0), nullptr);
    holder.PostTo(0x1, &w, 0); // creates the mailbox
    TKOInternalMessage* box = holder.FindMessage(&w, 0);
    ASSERT_NE(box, nullptr);
    holder.PostTo(0x1, &w, 0);
    holder.PostTo(0x10, &w, 0);
    EXPECT_EQ(box->TakeFlags(), 0x11u);
    EXPECT_EQ(box->TakeFlags(), 0u);

    box->AddFlags(0x2, 0x80000001u);
    EXPECT_EQ(box->TakeFlags(), 0x8000000100000002ull);
    EXPECT_EQ(&holder.MessageOf(&w, 0), box);
    EXPECT_EQ(&holder.RegisterTarget(&w, 0), box);
    EXPECT_NE(&holder.GetMessage(&w, 1), box); // another id, another mailbox
}

TEST(KOInternalMessages, ARemovedTargetLeavesNoMailboxAndAPostMakesAFreshOne) {
    TKOInternalMessageHolder holder;
    TFakeWindow w;
    holder.RegisterTarget(&w, 0).Bind(7, 5);
    TKOInternalMessage& other = holder.GetMessage(&w, 1);
    holder.PostToAll(0x21);
    holder.RemoveTarget(&w, 0);
    EXPECT_EQ(holder.FindMessage(&w, 0), nullptr);
    EXPECT_EQ(holder.FindMessage(&w, 1), &other) << "only that id";
    holder.PostToBound(7, 0x1);
    holder.PostTo(0x10, &w, 0);
    EXPECT_EQ(holder.MessageOf(&w, 0).TakeFlags(), 0x10u);
    EXPECT_EQ(other.TakeFlags(), 0x21u);
}

TEST(KOInternalMessages, BoundPostsReachOnlyMatchingMailboxes) {
    TKOInternalMessageHolder holder;
    TFakeWindow eurM5, eurH1, usd, unbound;
    holder.GetMessage(&eurM5, 0).Bind(7, 5);
    holder.GetMessage(&eurH1, 0).Bind(7, 60);
    holder.GetMessage(&usd, 0).Bind(8, 5);
    holder.GetMessage(&unbound, 0);
    auto take = [&](TFakeWindow& w) { return holder.MessageOf(&w, 0).TakeFlags(); };

    holder.PostToBoundTag(7, 15, 0x8000);
    holder.PostToBoundTag(9, 5, 0x8000);
    EXPECT_EQ(take(eurM5), 0u);
    EXPECT_EQ(take(eurH1), 0u);

    holder.PostToBoundTag(7, 5, 0x8000);
    holder.PostToBound(7, 0x1);
    EXPECT_EQ(take(eurM5), 0x8001u);
    EXPECT_EQ(take(eurH1), 0x1u);
    EXPECT_EQ(take(usd), 0u);
    EXPECT_EQ(take(unbound), 0u);

    // A window that changes instrument leaves the old one's posts behind.
    holder.MessageOf(&eurH1, 0).Bind(8, 60);
    holder.PostToBound(7, 0x20);
    EXPECT_EQ(take(eurH1), 0u);

    holder.PostToAll(AllChartUpdateFlags);
    for (TFakeWindow* w : {&eurM5, &eurH1, &usd, &unbound})
        EXPECT_EQ(take(*w), 0x2002FFu);
}

TEST(KOInternalMessages, ConcurrentPostsLoseNoBit) {
    TKOInternalMessageHolder holder;
    TFakeWindow w;
    TKOInternalMessage& box = holder.RegisterTarget(&w, 0);
    box.Bind(1, 0);
    std::atomic<bool> stop{false};
    uint64_t taken = 0;
    std::thread owner([&] {
        while (!stop)
            taken |= box.TakeFlags();
    });
    std::vector<std::thread> producers;
    for (int t = 0; t < 8; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i) {
                const uint64_t bit = uint64_t{1} << (t * 8 + i);
                switch (i % 3) {
                case 0:
                    holder.PostTo(bit, &w, 0);
                    break;
                case 1:
                    holder.PostToBound(1, bit);
                    break;
                default:
                    holder.PostToAll(bit);
                    break;
                }
            }
        });
    for (auto& p : producers)
        p.join();
    stop = true;
    owner.join();
    taken |= box.TakeFlags();
    EXPECT_EQ(taken, ~uint64_t{0});
}

TEST(KOInternalMessages, FlagTable) {
    EXPECT_EQ(ChartUpdateFlags[0], 0u);
    EXPECT_EQ(ChartUpdateFlags[1], 0x1u);
    EXPECT_EQ(ChartUpdateFlags[12], 0x800u);
    EXPECT_EQ(ChartUpdateFlags[22], 0x200000u);
    EXPECT_EQ(AllChartUpdateFlags, 0x2002FFu);
    EXPECT_EQ(&KOInternalMessageHolder(), &KOInternalMessageHolder());
}

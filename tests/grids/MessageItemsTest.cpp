/*
 * Tests message kind captions and image indices, action names, the time order the message list
 * keeps, the split between shown and raw text, and the saved line format. Unlisted kinds fall back
 * to "Message" with image 0, and action indices outside those listed give an empty name.
 */
#include "grids/MessageItems.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(MessageItems, KindCaptionsImagesAndActionNames) {
    struct Kind {
        int kind;
        const char* caption;
        int image;
    };
    const Kind kinds[] = {{0, "Error", 1},
                          {6, "Request(User)", 4},
                          {7, "Confirm", 5},
                          {8, "Update", 5},
                          {9, "Request (Trading System)", 4},
                          {10, "Alert (Trading System)", 0},
                          {11, "Information(Trading System)", 0},
                          {12, "Request (1CO)", 4},
                          {1, "Message", 0},
                          {5, "Message", 0},
                          {13, "Message", 0},
                          {255, "Message", 0}};
    for (const Kind& k : kinds) {
        EXPECT_EQ(MessageKindCaption(k.kind), k.caption) << k.kind;
        EXPECT_EQ(MessageKindImageIndex(k.kind), k.image) << k.kind;
    }
    struct Action {
        int index;
        const char* name;
    };
    const Action actions[] = {{0, "New position"},
                              {11, "Error"},
                              {12, "Create initial order"},
                              {13, "Remove initial order"},
                              {14, ""},
                              {15, ""},
                              {255, ""},
                              {-1, ""}};
    for (const Action& a : actions)
        EXPECT_EQ(MessageActionName(a.index), a.name) << a.index;
}

TEST(MessageItems, TimesStrictlyIncreaseInOrderOfArrival) {
    const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 0, 0);
    const double ms = 1.0 / MsPerDay;
    TmsgItemsList list;
    EXPECT_EQ(list.Last(), nullptr);
    struct Case {
        TDateTime given;
        TDateTime kept;
    };
    // A time not later than the last kept one becomes the last plus one millisecond: t stays, t
    // becomes t + ms, t - 1 becomes t + 2 ms, and t + 1 is later and kept.
    const Case cases[] = {{t, t}, {t, t + ms}, {t - 1, t + 2 * ms}, {t + 1, t + 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(list.Add(7, 255, c.given, {"x"}).Time, c.kept);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_DOUBLE_EQ(list.Last()->Time, t + 1);
    list.Clear();
    EXPECT_EQ(list.Last(), nullptr);
    // After Clear there is no last time, so an earlier time is kept as given.
    EXPECT_DOUBLE_EQ(list.Add(7, 255, t - 1, {}).Time, t - 1) << "a cleared list has no last time";
}

TEST(MessageItems, LineBreaksLeaveTheShownTextOnly) {
    TmsgItemsList list;
    const TmsgItem& item = list.Add(0, 255, 0, {"a\r\nb", "c"});
    // Line breaks are dropped from the shown text while RawText keeps them.
    EXPECT_EQ(item.DisplayTexts[0], "ab");
    EXPECT_EQ(item.RawText(0), "a\r\nb");
    EXPECT_EQ(item.RawText(1), "c");
    // Action 255 has an empty name, so the text starts with two spaces before the texts joined by
    // spaces.
    EXPECT_EQ(MessageText(item), "  ab c");

    const TmsgItem& many = list.Add(6, 0, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    // Of ten texts only the first eight are kept, and action 0 prefixes its name.
    EXPECT_EQ(many.TextCount, 8);
    EXPECT_EQ(MessageText(many), "New position  1 2 3 4 5 6 7 8");
    EXPECT_EQ(many.RawText(7), "8");
}

TEST(MessageItems, SavedLineFormat) {
    TmsgItemsList list;
    const TmsgItem& item = list.Add(7, 255, EncodeDateTime(2026, 3, 4, 9, 5, 7), {"x", "y"});
    // The line is the date as month.day.year with the time, a tab, the kind caption, a tab and the
    // message text.
    EXPECT_EQ(MessageLine(item), "03.04.2026 09:05:07\tConfirm\t  x y");
    const TmsgItem& withAction = list.Add(0, 1, EncodeDateTime(2026, 3, 4, 9, 5, 8), {"Ticket 12"});
    // Action 1 puts "Close position" before the texts.
    EXPECT_EQ(MessageLine(withAction), "03.04.2026 09:05:08\tError\tClose position  Ticket 12");
}

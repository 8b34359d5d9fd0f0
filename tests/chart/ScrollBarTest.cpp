// The chart scroll bar: parameter checks, clamping and the order of its scroll events.
#include "chart/GrScrollBar.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;

TEST(GrScrollBar, ParamsAreCheckedAndThePositionClamped) {
    TGrScrollBar bar;
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    try {
        bar.SetParams(50, 10, 5);
        FAIL() << "no error";
    } catch (const EScrollBarError& e) {
        EXPECT_STREQ(e.what(), "Scrollbar property out of range");
    }
    bar.SetParams(50, 0, 20);
    EXPECT_EQ(bar.Position(), 20);
    EXPECT_EQ(changes, 1);
    bar.SetParams(20, 0, 30);
    EXPECT_EQ(changes, 1) << "same position: no change event";
    bar.MoveQuietly(5);
    EXPECT_EQ(bar.Position(), 5);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(bar.OnChange) << "the handler is back after a quiet move";
}

TEST(GrScrollBar, ScrollCodesMoveWithinTheRange) {
    struct Case {
        TScrollCode code;
        int start, track, end;
    } cases[] = {
        {TScrollCode::LineDown, 31999, 0, 32000}, {TScrollCode::LineUp, 3, 0, 0},
        {TScrollCode::PageDown, 100, 0, 150},     {TScrollCode::PageUp, 100, 0, 50},
        {TScrollCode::ThumbTrack, 100, 777, 777}, {TScrollCode::Top, 100, 0, 0},
        {TScrollCode::Bottom, 100, 0, 32000},     {TScrollCode::EndScroll, 100, 0, 100},
    };
    for (const Case& c : cases) {
        TGrScrollBar bar;
        bar.SetParams(c.start, 0, 32000);
        bar.SetSmallChange(5);
        bar.SetLargeChange(50);
        bar.Scroll(c.code, c.track);
        EXPECT_EQ(bar.Position(), c.end) << int(c.code);
    }
}

TEST(GrScrollBar, GrScrollSeesTheOldPositionAfterOnScrollChangedTheNewOne) {
    TGrScrollBar bar;
    bar.SetParams(10, 0, 100);
    bar.SetSmallChange(5);
    std::vector<std::string> events;
    bar.OnScroll = [&](TScrollCode, int& position) {
        events.push_back("scroll " + std::to_string(position));
        position = 40;
    };
    bar.OnGrScroll = [&](TScrollCode, int old, int& position) {
        events.push_back("grscroll " + std::to_string(old) + " " + std::to_string(position));
    };
    bar.OnChange = [&] { events.push_back("change " + std::to_string(bar.Position())); };
    bar.Scroll(TScrollCode::LineDown);
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 15", "grscroll 10 40", "change 40"}));
}

TEST(GrScrollBar, RightToLeftHorizontalBarRunsMirrored) {
    TGrScrollBar bar(TScrollBarKind::Horizontal, true);
    EXPECT_EQ(bar.Direction(), -1);
    bar.SetParams(50, 0, 100);
    bar.SetSmallChange(5);
    bar.Scroll(TScrollCode::LineDown);
    EXPECT_EQ(bar.Position(), 45);
    bar.Scroll(TScrollCode::ThumbPosition, 30); // the window's track position, mirrored
    EXPECT_EQ(bar.Position(), 70);
    EXPECT_EQ(TGrScrollBar(TScrollBarKind::Vertical, true).Direction(), 1);
}

#include "shell/WindowGeometry.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const TWinRect Screen{0, 0, 1600, 1000};

TEST(WindowGeometry, AltDragSnapsOntoANeighboursRightEdgeOnlyWithinTenPixels) {
    const std::vector<TWinRect> others{{300, 300, 200, 200}}; // right edge at 500
    struct Case {
        int x;
        int expectedX;
    } cases[] = {{508, 500}, {492, 500}, {490, 500}, {510, 510}, {489, 489}};
    for (const Case& c : cases) {
        int x = c.x, y = 350;
        SnapToEdges(x, y, 150, 100, others, Screen);
        EXPECT_EQ(x, c.expectedX) << "from " << c.x;
        EXPECT_EQ(y, 350);
    }
}

TEST(WindowGeometry, AltDragSnapsTopAndBottomEdgesAndTheWorkArea) {
    const std::vector<TWinRect> others{{300, 300, 200, 200}};
    int x = 520, y = 305; // right of the neighbour, 20 pixels off: nothing snaps
    SnapToEdges(x, y, 150, 100, others, Screen);
    EXPECT_EQ(x, 520);
    EXPECT_EQ(y, 305) << "without horizontal overlap the top edge is not taken";

    x = 350, y = 506; // below the neighbour, overlapping horizontally: top snaps onto its bottom
    SnapToEdges(x, y, 100, 100, others, Screen);
    EXPECT_EQ(y, 500);

    x = 7, y = 895; // 7 from the work area's left, bottom 995 within 10 of 1000
    SnapToEdges(x, y, 100, 100, {}, Screen);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 900);
}

TEST(WindowGeometry, CtrlResizeKeepsTheNeighbourBelowEndingWhereItDid) {
    const TWinRect before{100, 100, 400, 300}; // bottom 400
    const TWinRect after{100, 100, 400, 330};  // bottom dragged down by 30
    std::vector<TWinRect> neighbours{{101, 402, 399, 200}, {600, 100, 200, 300}};
    ResizeNeighbours(before, after, neighbours, 1000, false);
    EXPECT_EQ(neighbours[0], (TWinRect{101, 430, 399, 172})) << "its top follows, its bottom stays at 602";
    EXPECT_EQ(neighbours[1], (TWinRect{600, 100, 200, 300})) << "a window far away stays";
}

TEST(WindowGeometry, CtrlResizeAlignmentNeedsShiftForTwentyPixels) {
    const TWinRect before{100, 100, 400, 300};
    const TWinRect after{100, 100, 370, 300}; // right edge moved left by 30
    std::vector<TWinRect> plain{{500, 110, 200, 300}};
    ResizeNeighbours(before, after, plain, 1000, false);
    EXPECT_EQ(plain[0].Left, 500) << "tops 10 apart are not aligned without Shift";
    std::vector<TWinRect> shifted{{500, 110, 200, 300}};
    ResizeNeighbours(before, after, shifted, 1000, true);
    EXPECT_EQ(shifted[0], (TWinRect{470, 110, 230, 300}));
}

TEST(WindowGeometry, CenteringRoundsHalvesToEven) {
    EXPECT_EQ(CenteredIn({0, 0, 1001, 701}, 200, 100), (TWinRect{400, 300, 200, 100})); // 400.5, 300.5
    EXPECT_EQ(CenteredIn({0, 0, 1003, 703}, 200, 100), (TWinRect{402, 302, 200, 100})); // 401.5, 301.5
}

TEST(WindowGeometry, NewWindowsOpenInsideTheWorkAreaBesideTheNavigator) {
    const TWinRect area{210, 0, 1390, 1000}; // right of a navigator 210 wide
    const struct {
        int width, height, index;
        TWinRect expected;
    } cases[] = {
        {730, 427, 0, {210, 0, 730, 427}},      // its own size, at the area's corner
        {730, 427, 2, {258, 48, 730, 427}},     // past two open windows
        {0, 0, 0, {210, 0, 927, 667}},          // no size: two thirds of the area
        {1500, 1200, 0, {210, 0, 1390, 1000}},  // never larger than the area
        {730, 427, 30, {210, 0, 730, 427}},     // a cascade that would leave the area starts again
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewWindowBounds(area, c.width, c.height, c.index, 24), c.expected)
            << c.width << "x" << c.height << " #" << c.index;
}

TEST(WindowGeometry, WindowsBesideAWiderNavigatorMakeRoomAndKeepTheLayoutsRightEdge) {
    // A navigator 210 wide grows to 250; the layout ends at 1596.
    const struct {
        TWinRect bounds, expected;
    } cases[] = {
        {{214, 0, 570, 610}, {254, 0, 553, 610}},     // the first column moves and narrows
        {{790, 400, 806, 210}, {813, 400, 783, 210}},   // the last keeps its right edge
        {{214, 640, 1382, 320}, {254, 640, 1342, 320}}, // one across the whole layout
        {{100, 50, 300, 200}, {100, 50, 300, 200}},  // one over the navigator stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoomRightOf(c.bounds, 210, 250, 1596), c.expected) << c.bounds.Left << "," << c.bounds.Top;
    EXPECT_EQ(RoomRightOf({214, 0, 570, 610}, 210, 1600, 1596), (TWinRect{214, 0, 570, 610})) << "no room left";
}

} // namespace
} // namespace korvane

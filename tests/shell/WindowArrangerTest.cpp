#include "shell/WindowArranger.h"

#include "TestWindows.h"
#include "shell/WindowManager.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(WindowArranger, ColumnCountsFollowTheSquareRule) {
    struct Case {
        int n;
        std::vector<int> expected;
    } cases[] = {{1, {1}},       {2, {2}},    {3, {3}},       {4, {2, 2}},     {5, {3, 2}},     {6, {3, 3}},
                 {7, {3, 2, 2}}, {8, {4, 4}}, {9, {3, 3, 3}}, {10, {4, 3, 3}}, {11, {4, 4, 3}}, {0, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnCounts(c.n, false), c.expected) << c.n << " windows";
    EXPECT_EQ(ColumnCounts(7, true), std::vector<int>{7}) << "Alt held: one column";
}

TEST(WindowArranger, FiveWindowsTileInColumnsOfThreeAndTwo) {
    const std::vector<TWinRect> windows(5, TWinRect{7, 7, 100, 100});
    const TWinRect area{210, 0, 1000, 700}; // right of a 210-pixel navigator
    const std::vector<TWinRect> placed = LayoutWindows(windows, TArrangeLayout::Columns, area, false, 0);
    const std::vector<TWinRect> expected = {{210, 0, 500, 233},
                                            {210, 233, 500, 233},
                                            {210, 466, 500, 234},
                                            {710, 0, 500, 350},
                                            {710, 350, 500, 350}};
    EXPECT_EQ(placed, expected);
}

TEST(WindowArranger, RowsExchangeTheAxesAndGiveTheRemainderToTheLastRow) {
    const std::vector<TWinRect> windows(7, TWinRect{});
    const std::vector<TWinRect> placed =
        LayoutWindows(windows, TArrangeLayout::Rows, {0, 10, 1000, 700}, false, 0);
    ASSERT_EQ(placed.size(), 7u); // rows of 3, 2, 2; each 233 high, the last 234
    EXPECT_EQ(placed[0], (TWinRect{0, 10, 333, 233}));
    EXPECT_EQ(placed[2], (TWinRect{666, 10, 334, 233}));
    EXPECT_EQ(placed[3], (TWinRect{0, 243, 500, 233}));
    EXPECT_EQ(placed[6], (TWinRect{500, 476, 500, 234}));
}

TEST(WindowArranger, CascadeTakesTwoThirdsRoundedToEvenAndStepsByTheFrame) {
    const std::vector<TWinRect> placed =
        LayoutWindows(std::vector<TWinRect>(3), TArrangeLayout::Cascade, {100, 0, 1000, 750}, false, 26);
    // 1000 x 0.66 = 660; 750 x 0.66 = 495
    EXPECT_EQ(placed[0], (TWinRect{100, 0, 660, 495}));
    EXPECT_EQ(placed[2], (TWinRect{152, 52, 660, 495}));
}

TEST(WindowArranger, SnapToGridTakesTheNearerCellEdge) {
    const TWinRect area{0, 0, 1600, 1000};
    EXPECT_EQ(SnapToGrid({10, 50, 200, 100}, area), (TWinRect{0, 67, 198, 99}));
    EXPECT_EQ(SnapToGrid({0, 0, 33, 33}, area), (TWinRect{0, 0, 33, 33}));
    // A window beyond the bottom right is clamped into the last cells.
    const TWinRect clamped = SnapToGrid({1590, 990, 100, 100}, area);
    EXPECT_LE(clamped.Right(), area.Right() + 1);
    EXPECT_LE(clamped.Bottom(), area.Bottom());
}

TEST(WindowArranger, MonitorsOfWindowsBySpreadOwnAndNavigatorModes) {
    EXPECT_EQ(MonitorsOfWindows(5, TMonitorMode::Spread, 2, {0, 0, 0, 0, 0}, 0),
              (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(MonitorsOfWindows(2, TMonitorMode::Spread, 3, {0, 0}, 0), (std::vector<int>{0, 1}))
        << "fewer windows than monitors: window i on monitor i";
    EXPECT_EQ(MonitorsOfWindows(3, TMonitorMode::OwnMonitor, 2, {1, 0, 1}, 0), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(MonitorsOfWindows(3, TMonitorMode::NavigatorMonitor, 2, {1, 0, 1}, 1),
              (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(MonitorOf({1700, 100, 200, 200}, {{0, 0, 1600, 1000}, {1600, 0, 1280, 1000}}), 1);
}

TEST(WindowArranger, ManagerLeavesMinimisedAndWebToolsWindowsWhereTheyAre) {
    TWindowManager& manager = WindowManager();
    manager.Reset();
    test::TListWindow a("TSpreadsheetWindow"), b("TOpenPositionsWindow"), minimised("TOrderListWindow"),
        web("TWebToolsWindow");
    for (test::TListWindow* w : {&a, &b, &minimised, &web}) {
        w->SetBounds({300, 300, 150, 120});
        manager.RegisterWindow(w);
    }
    minimised.setWindowState(Qt::WindowMinimized);
    manager.SetArrangeScreensProvider([] {
        TArrangeScreens screens;
        screens.WorkAreas = {{0, 0, 610, 700}}; // within the test screen: placing keeps windows on it
        screens.WorkAreaLeft = 210;
        return screens;
    });
    manager.Arrange(TArrangeLayout::Columns, TMonitorMode::OwnMonitor);
    EXPECT_EQ(a.Bounds(), (TWinRect{210, 0, 400, 350}));
    EXPECT_EQ(b.Bounds(), (TWinRect{210, 350, 400, 350}));
    EXPECT_EQ(web.Bounds(), (TWinRect{300, 300, 150, 120}));
    EXPECT_EQ(minimised.Bounds(), (TWinRect{300, 300, 150, 120}));
    manager.Reset();
}

} // namespace
} // namespace korvane

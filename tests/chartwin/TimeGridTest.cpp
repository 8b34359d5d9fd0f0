// Time-rule labels and the time grid: label texts by interval, labels at calendar boundaries,
// ticks beyond the bars, the fixed-step grid, and which labels the rule draws.
#include "chartwin/TimeGrid.h"
#include "chart/GridDescriptor.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using korvane::test::Hour;

struct LabelCase {
    int interval;
    TDateTime time;
    const char* text;
    bool major;
};

} // namespace

TEST(TimeLabels, TextAndMajorFlagByInterval) {
    const LabelCase cases[] = {
        {60, EncodeDateTime(2024, 3, 5, 9, 5), "9:05", false},
        {60, EncodeDateTime(2024, 1, 1), "2024", true},
        {60, EncodeDateTime(2024, 3, 5), "Mar.05", true},
        {240, EncodeDateTime(2024, 3, 5, 16), "16:00", false},
        {1, EncodeDateTime(2024, 1, 1), "Jan.01", true}, // minute charts never show the year
        {0, EncodeDateTime(2024, 3, 5, 0, 0, 30), "Mar.05", true},
        {3, EncodeDateTime(2024, 3, 5, 10, 3), "10:03", false},
        {24, EncodeDateTime(2024, 3, 1), "Mar", true},
        {24, EncodeDateTime(2024, 3, 5), "Mar.05", false},
        {7, EncodeDateTime(2025, 1, 1), "2025", true},
        {31, EncodeDateTime(2024, 1, 1), "2024", true},
        {31, EncodeDateTime(2024, 6, 1), "Jun", false},
        {45, EncodeDateTime(2024, 6, 1, 10), "", false}, // no rule for an unknown interval
    };
    for (const LabelCase& c : cases) {
        const TTimeLabel label = FormatTimeLabel(c.interval, c.time);
        EXPECT_EQ(label.Text, c.text) << c.interval << " " << c.text;
        EXPECT_EQ(label.Major, c.major) << c.interval << " " << c.text;
    }
}

namespace {

// Hourly bars 20:00, 21:00, 22:00 on 4 March, then (after a gap of four hours) 02:00 to 06:00
// on 5 March, one bar position apart; 20 pixels an hour; a 400-pixel chart area from x 50 with
// the first bar at its pixel 50.
class HourlyGrid : public ::testing::Test {
protected:
    HourlyGrid() {
        const double start = TGraphicsStart;
        for (int i = 0; i < 8; ++i) {
            const TDateTime t =
                i < 3 ? EncodeDateTime(2024, 3, 4, 20 + i) : EncodeDateTime(2024, 3, 5, i - 1);
            bars.push_back({t, start + i * Hour, Hour});
        }
        axis.SetGridStep(2 * Hour);
        axis.SetUnitsPerPixel(Hour / 20);
        axis.SetLength(400);
        axis.SetRange(start - 10 * Hour, start + 10 * Hour);
        axis.SetOrigin(start - 2.5 * Hour);
        frame.Axis = &axis;
        frame.Interval = 60;
        frame.AreaLeft = 50;
        frame.AreaRight = 450;
        frame.ToChartScreen = [](int x) { return x + 1000; };
    }
    static constexpr double TGraphicsStart = 14336.0;
    std::vector<TTimeGridBar> bars;
    TGridDescriptor axis;
    TTimeGridFrame frame;
    TTimeGrid grid;
};

} // namespace

TEST_F(HourlyGrid, LabelsEveryStepWithMidnightBetweenTheBarsAndTicksBeyondThem) {
    ASSERT_EQ(axis.GridStep(), 2 * Hour);
    grid.Build(frame, bars);
    struct Expected {
        int ruleX;
        const char* text;
        bool major;
        TDateTime time;
    };
    const Expected expected[] = {
        {60, "", false, EncodeDateTime(2024, 3, 4, 18)}, // tick before the first bar, its own time
        {100, "20:00", false, EncodeDateTime(2024, 3, 4, 20)},
        {150, "Mar.05", true, EncodeDateTime(2024, 3, 5)}, // halfway: two of the four hours gone
        {160, "2:00", false, EncodeDateTime(2024, 3, 5, 2)},
        {200, "4:00", false, EncodeDateTime(2024, 3, 5, 4)},
        {240, "6:00", false, EncodeDateTime(2024, 3, 5, 6)},
        {280, "", false, EncodeDateTime(2024, 3, 5, 8)},
        {320, "", false, EncodeDateTime(2024, 3, 5, 10)},
        {360, "", false, EncodeDateTime(2024, 3, 5, 12)},
        {400, "", false, EncodeDateTime(2024, 3, 5, 14)},
        {440, "", false, EncodeDateTime(2024, 3, 5, 16)},
    };
    ASSERT_EQ(grid.Count(), int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TTimeGridItem& item = grid.Items()[i];
        EXPECT_EQ(item.RuleX, expected[i].ruleX) << i;
        EXPECT_EQ(item.X, expected[i].ruleX + 1000) << i;
        EXPECT_EQ(item.Text, expected[i].text) << i;
        EXPECT_EQ(item.Major, expected[i].major) << i;
        EXPECT_NEAR(item.Time, expected[i].time, 1e-9) << i;
    }

    // Scrolled right so that no bar is in view: the fixed-step grid from the axis' first line.
    axis.SetOrigin(TGraphicsStart + 19 * Hour);
    axis.ComputeFirstGridLine();
    frame.TimeAt = [](double position) { return position - TGraphicsStart + EncodeDateTime(2024, 3, 4); };
    grid.Build(frame, bars);
    ASSERT_EQ(grid.Count(), 10);
    EXPECT_EQ(grid.Items()[0].RuleX, 70);
    EXPECT_EQ(grid.Items()[1].Text, "22:00");
    EXPECT_EQ(grid.Items()[2].Text, "Mar.05");
    EXPECT_EQ(grid.Items()[9].RuleX, 430);
}

TEST_F(HourlyGrid, RuleDrawsMajorLabelsAndMinorOnesThatAreClearOfTheNext) {
    grid.Build(frame, bars);
    const auto shown = VisibleTimeLabels(grid.Items(), [](int) { return 30; });
    std::vector<std::string> texts;
    for (int i : shown)
        texts.push_back(grid.Items()[size_t(i)].Text);
    // "2:00" touches "Mar.05"; "6:00" is the last label and minor.
    EXPECT_EQ(texts, (std::vector<std::string>{"20:00", "Mar.05", "4:00"}));

    // A minor label that an overlapping major label follows gives way to it.
    std::vector<TTimeGridItem> items(3);
    items[0] = {0, false, 0, 100, 0, "9:00"};
    items[1] = {0, true, 0, 120, 0, "Mar.05"};
    items[2] = {0, false, 0, 300, 0, "11:00"};
    EXPECT_EQ(VisibleTimeLabels(items, [](int) { return 30; }), (std::vector<int>{1}));
}

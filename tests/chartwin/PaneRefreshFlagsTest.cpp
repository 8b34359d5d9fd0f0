/*
 * Checks that PaneRefreshFlags narrows a chart window's 64-bit update flags to a pane's 8-bit
 * refresh flags, one bit at a time and in combinations. It also checks that the bits the window
 * handles itself map to no pane flag.
 */
#include "chartwin/PaneRefreshFlags.h"

#include "core/ChartUpdateFlags.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(PaneRefreshFlagsTest, WindowBitsNarrowToPaneFlags)
{
    struct Case {
        uint64_t window;
        uint8_t pane;
    };
    const Case cases[] = {
        {chartflag::IndicatorOrders, 0x08},
        {chartflag::PriceAlerts, 0x01},
        {chartflag::FibonacciAlerts, 0x10},
        {chartflag::DrawingToolAlerts, 0x20},
        {chartflag::Relayout, 0x02},
        {chartflag::Relayout2, 0x02},
        {chartflag::NewRates, 0x04},
        {chartflag::IndicatorData, 0x04},
        {chartflag::RecomputeModels, 0x04},
        {chartflag::NewRates | chartflag::PriceAlerts | chartflag::Relayout, 0x07},
        {AllChartUpdateFlags, 0x3F},
    };
    // Several window bits share one pane bit. The combined case ORs NewRates (0x04), PriceAlerts
    // (0x01) and Relayout (0x02) into 0x07, and the full window mask yields all six pane bits,
    // 0x3F.
    for (const Case& c : cases)
        EXPECT_EQ(PaneRefreshFlags(c.window), c.pane) << std::hex << c.window;
}

TEST(PaneRefreshFlagsTest, BitsTheWindowHandlesItselfNameNoPaneFlag)
{
    for (uint64_t bit : {chartflag::Unused2, chartflag::ArrangeSystemPanes, chartflag::SyncSystemPanes,
                         chartflag::SystemTradingState, chartflag::HistoryFileNotFound, chartflag::Loading,
                         chartflag::ErrorProcessingData, chartflag::ChartingUnavailable})
        EXPECT_EQ(PaneRefreshFlags(bit), 0) << std::hex << bit;
    // The default is the four lowest pane bits, 0x01 to 0x08, which leaves out 0x10 and 0x20, the
    // fibonacci and drawing-tool alert bits.
    EXPECT_EQ(DefaultPaneRefreshFlags, 0x0F);
}

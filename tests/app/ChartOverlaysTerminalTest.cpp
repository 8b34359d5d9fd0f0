// The overlays of a chart pane in the running terminal: an hourly chart from the simulated
// server shows the day zones behind its bars and the spread band between bid and ask.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartPaneOverlays.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneOverlayPass.h"
#include "core/XMLUtils.h"
#include "settings/ChartsPropertyHolder.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

using namespace korvane;
using namespace korvane::test;

TEST_F(Terminal, AnHourlyChartShowsDayZonesAndTheSpreadBand) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));

    TGraphBase_Window* window = OpenChartFromNode(60, "S");
    ASSERT_NE(window, nullptr);
    // Large enough that the hourly bars fill the pane whatever size a new window gets.
    window->resize(900, 560);
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    TGrFrame* pane = window->Body()->GetPricePane();
    ASSERT_NE(pane, nullptr);
    auto* overlays = dynamic_cast<TChartPaneOverlays*>(&pane->Overlays());
    ASSERT_NE(overlays, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return overlays->Pass().Zones().Count() > 1; }, 10000))
        << "the visible bars span more than one day";

    const TColor zone = window->Body()->Properties().Colors[66];
    const QImage& picture = pane->ChartBuffer();
    ASSERT_FALSE(picture.isNull());
    const uint32_t zonePixel = ColorToPixel(zone) | 0xFF000000u;
    int zoneColumns = 0;
    for (int x = 0; x < picture.width(); x += 10)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) == zonePixel) {
                ++zoneColumns;
                break;
            }
    EXPECT_GT(zoneColumns, picture.width() / 10 / 2) << "the zones lie behind most of the chart";

    const auto rates = window->ChartModel()->ActiveView()->CurrentRates();
    ASSERT_TRUE(rates);
    EXPECT_LT(rates->first, rates->second) << "bid below ask: the band has rows";
    EXPECT_EQ(terminal.Shutdown(), 0);
}

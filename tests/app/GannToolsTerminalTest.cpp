// Gann tools on a chart of the running terminal: placed on the candles the simulated server sent,
// read back through the pane's stored objects as a desktop brings them, painted over the bars
// and written again with the window's desktop node.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/CandleView.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/GraphicsScreen.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <sstream>

using namespace korvane;
using namespace korvane::test;

TEST_F(Terminal, GannFanAndGridLoadWithAChartPaneAndPaintOverItsCandles) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));
    TGraphBase_Window* window = OpenChartFromNode(5, "S");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    window->resize(900, 560);
    window->Body()->RefreshDefault();
    // The predicate is never true, so this pumps for 300 to let the new size take effect.
    PumpUntil([] { return false; }, 300); // laid out at that size

    TGrFrame& pane = *window->Body()->GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    TGridDescriptor& time = window->Body()->TimeAxis();
    const int width = pane.ChartArea()->width(), height = pane.ChartArea()->height();
    const TChartObjectContext context{nullptr, nullptr, &time, &set.PriceAxis(), nullptr, nullptr};
    const auto at = [&](int column, int row) {
        return std::pair(time.PixelToValue(column), set.PriceAxis().PixelToValue(row));
    };
    // Turns pixels into time and price. Example: with an 800x500 chart area the fan is anchored at
    // column 160, row 400, and the grid at column 400, row 250.
    const auto [t0, p0] = at(width / 5, height * 4 / 5);
    auto fan = NewGannTool<TGannFan>(context, 1, 5, TQuoteSide::Bid, t0, p0);
    const auto [t1, p1] = at(width / 2, height / 2);
    auto grid = NewGannTool<TGannGrid>(context, 1, 5, TQuoteSide::Bid, t1, p1);
    const std::pair<TGannLine*, TColor> looks[] = {{fan.get(), 0x00C0FF}, {grid.get(), 0xC08040}};
    for (auto [tool, color] : looks) {
        tool->SetOwnLook(true);
        tool->Color = color;
        tool->LineWidth = 1;
        tool->Run = 4;
        tool->PlaceAtCandle(time.ValueToPixel(tool->Vertices[0].x), pane);
        EXPECT_NE(tool->Vertices[1].x, tool->Vertices[0].x) << "four bars on";
    }

    // As a desktop brings them: the pane's stored objects, live at once since the chart's data is
    // already there.
    ASSERT_TRUE(window->ChartModel()->ActiveView() && window->ChartModel()->ActiveView()->Loaded);
    IPrimitivProtertyCorrector* corrector = window->ChartModel()->Corrector();
    pugi::xml_document stored;
    pugi::xml_node objects = stored.append_child("UserObjects");
    fan->SaveToXML(objects, corrector);
    grid->SaveToXML(objects, corrector);
    // Both tools are saved and loaded through the pane. The live objects counted next are
    // therefore the loaded copies, not fan and grid.
    pane.LoadUserObjects(objects, corrector);
    const std::vector<TBg*>& live = set.UserObjects().Members();
    EXPECT_EQ(std::count_if(live.begin(), live.end(),
                            [](const TBg* o) { return o->Is(TChartObjectKind::GannLine); }),
              2)
        << "beside the position lines";

    // A new-rates update and a repaint come before the grab, so the image includes the tools.
    window->WMChartUpdate(chartflag::NewRates);
    window->Body()->RefreshDefault();
    PumpUntil([] { return false; }, 300);
    const QImage area = pane.ChartArea()->grab().toImage();
    if (const char* shot = std::getenv("KORVANE_GANN_TERMINAL_SHOT"))
        window->grab().save(shot);
    for (auto [tool, color] : looks) {
        int pixels = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                pixels += area.pixel(x, y) == ChartQColor(color).rgb();
        EXPECT_GT(pixels, 200) << std::hex << color;
    }

    pugi::xml_document saved;
    const pugi::xml_node back = window->SavePlacementToXML(saved.append_child("WindowsList"));
    const std::string text = [&] {
        std::ostringstream out;
        // The saved window node is printed as text, and the text is searched for the two tools'
        // element names.
        back.print(out);
        return out.str();
    }();
    EXPECT_NE(text.find("<GannFan>"), std::string::npos);
    EXPECT_NE(text.find("<GannGrid>"), std::string::npos);
    EXPECT_EQ(terminal.Shutdown(), 0);
}

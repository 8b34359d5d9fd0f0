// A pane's price grid and its paint pass: labels every s-th major step when minor steps crowd,
// grid lines and ticks on price panes only, and the refresh flags reaching the data pass.
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneRefreshFlags.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvane;

namespace {

// A pane without a body over a price axis showing exactly [1.2, 1.3] on `height` rows.
class PaneGrid : public ::testing::Test {
protected:
    // Zero extensions and auto-fit over the range make the axis show exactly 1.2 to 1.3. The roles
    // are installed before the kind is set, and the grid is built after the resize so that it uses
    // the final height.
    std::unique_ptr<TGrFrame> Pane(uint32_t kind, int height) {
        auto set = std::make_unique<TGraphicsSet>(&time, nullptr, layers.FirstLayer());
        TVGridDescr& axis = set->PriceAxis();
        axis.SetTopExtension(0);
        axis.SetBottomExtension(0);
        axis.SetAutoFit(true);
        axis.HasData = true;
        axis.SetRange(1.2, 1.3);
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->AddGraphicsSet(std::move(set));
        auto pane = std::make_unique<TGrFrame>(nullptr, nullptr, &layers, std::move(contents));
        InstallPaneRoles(*pane);
        pane->SetKind(kind);
        pane->resize(400, height);
        pane->BuildPriceGrid(false, height);
        return pane;
    }
    TLayerSet layers;
    TGridDescriptor time;
};

} // namespace

TEST_F(PaneGrid, CrowdedMinorStepsShowEverySthMajorStepOnly) {
    // 100 steps on 60 rows is 0.6 rows a step, too crowded to label each one.
    auto pane = Pane(panekind::Price, 60); // 100 minor steps of 0.001 on 60 rows
    const auto& grid = pane->PriceGrid();
    ASSERT_GE(grid.size(), 2u);
    std::set<std::string> labels;
    for (const TPaneGridItem& item : grid) {
        EXPECT_TRUE(item.Major && item.GridLine && item.ShowLabel && item.MajorTick) << item.Label;
        EXPECT_FALSE(item.MinorTick) << item.Label;
        // A label may appear only once, even when steps are skipped.
        EXPECT_TRUE(labels.insert(item.Label).second) << "one label a value: " << item.Label;
    }
    const double step = grid[1].Value - grid[0].Value;
    for (size_t i = 1; i < grid.size(); ++i) {
        EXPECT_NEAR(grid[i].Value - grid[i - 1].Value, step, 1e-9);
        EXPECT_LT(grid[i].Row, grid[i - 1].Row) << "higher prices higher up";
    }
    // Four digits, as in 1.2000, are enough to tell steps of 0.001 apart.
    EXPECT_EQ(pane->LabelDigits(), 4);
}

TEST_F(PaneGrid, RoomyStepsLabelEveryStepAndDrawGridLinesOnMajorOnes) {
    // 3000 rows over 100 steps of 0.001 give 30 rows a step.
    auto pane = Pane(panekind::Price, 3000); // 30 rows a minor step
    const auto& grid = pane->PriceGrid();
    // Both ends are included: 1.2000 to 1.3000 in steps of 0.001 is 101 values.
    ASSERT_EQ(grid.size(), 101u);
    EXPECT_EQ(grid.front().Label, "1.2000");
    EXPECT_EQ(grid.back().Label, "1.3000");
    for (const TPaneGridItem& item : grid) {
        EXPECT_TRUE(item.ShowLabel && item.MinorTick && item.MajorTick);
        EXPECT_EQ(item.GridLine, item.Major) << item.Label;
    }
}

TEST_F(PaneGrid, GridLinesAndTicksOnPricePanesOnly) {
    // The mask keeps only the low 24 bits, so the colour has no high byte.
    const TColor gridColor = 0x00C0FFEE & 0xFFFFFF;
    // The colour table is global, so its entry is restored right after painting, before any
    // assertion can return early.
    const TColor saved = ChartObjectColors[18];
    ChartObjectColors[18] = gridColor;
    auto price = Pane(panekind::Price, 300);
    auto system = Pane(panekind::TradingSystem, 300);
    price->PaintToBuffer(false, 400, 300);
    system->PaintToBuffer(false, 400, 300);
    ChartObjectColors[18] = saved;

    const TPaneGridItem* line = nullptr;
    // The last grid line strictly inside the rows is chosen, so the pane border cannot be mistaken
    // for it.
    for (const TPaneGridItem& item : price->PriceGrid())
        if (item.GridLine && item.Row > 0 && item.Row < 299)
            line = &item;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(price->ChartBuffer().pixelColor(100, line->Row), ChartQColor(gridColor));
    // A trading system pane builds no grid at all.
    EXPECT_TRUE(system->PriceGrid().empty());
    // No row of column 100 may carry the grid colour on the trading system pane.
    for (int y = 0; y < 300; ++y)
        ASSERT_NE(system->ChartBuffer().pixelColor(100, y), ChartQColor(gridColor)) << y;
}

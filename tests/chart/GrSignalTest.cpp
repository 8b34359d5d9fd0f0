// The graphic of one indicator row: segments only between defined values, histogram bars to
// price 0, dots, and which output a point hits.
#include "chart/GrSignal.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/SignalHolder.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// One unit a pixel on both axes: price p on pixel row 210 - p, axis position t on column t.
class IndicatorLine : public ::testing::Test {
protected:
    IndicatorLine() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetLength(200);
        price.SetOrigin(0);
        TSignal definition;
        definition.ID = "{L}";
        for (const char* name : {"line", "dot"})
            definition.Outputs->AddOutput("").VarName = name;
        definition.SetOutputColor(0, 0x0000FF);
        definition.SetOutputStyle(0, 0);
        definition.SetOutputColor(1, 0x00FF00);
        definition.SetOutputStyle(1, 5);
        definition.SetOutputWidth(1, 1);
        holder.SetDefinition(&definition);
        holder.AssignFrom(definition);
    }
    // Rows at columns step, 2 step, 3 step...; NaN marks an undefined value.
    void Rows(const std::vector<std::array<double, 2>>& values, double step = 10.0) {
        for (size_t r = 0; r < values.size(); ++r) {
            auto row = std::make_unique<TSignalData>(2);
            row->SetHolder(&holder);
            row->AxisTime = step * static_cast<double>(r + 1);
            for (size_t o = 0; o < 2; ++o) {
                row->UndefinedFlags[o] = std::isnan(values[r][o]);
                row->Values[o] = std::isnan(values[r][o]) ? 0 : values[r][o];
            }
            if (!rows.empty()) {
                row->Prev = rows.back().get();
                rows.back()->Next = row.get();
            }
            auto g = NewChartObject<TGrSignal>(context);
            g->SetData(row.get());
            graphics.push_back(std::move(g));
            rows.push_back(std::move(row));
        }
    }
    TSHDataSource source;
    TSignalHolder holder{&source};
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("Indicators"), &layers};
    std::vector<std::unique_ptr<TSignalData>> rows;
    std::vector<std::unique_ptr<TGrSignal>> graphics;
};

const double N = std::nan("");

} // namespace

TEST_F(IndicatorLine, SegmentsDotsAndHistogramBars) {
    Rows({{50, 100}, {50, N}, {N, N}});
    TImageCanvas image(60, 220);
    for (auto& g : graphics)
        g->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(15, 160), 0x0000FFu);
    EXPECT_EQ(image.At(25, 160), clWhite) << "no segment toward an undefined value";
    EXPECT_EQ(image.At(10, 110), 0x00FF00u) << "a dot of width 1 is one pixel";
    EXPECT_EQ(image.At(11, 110), clWhite);

    // A histogram reaches price 0 even below the pane.
    holder.MyDifferent = true;
    holder.SetOutputStyle(0, 4);
    price.SetOrigin(20);
    TImageCanvas bars(60, 220);
    graphics[0]->Paint(bars.Canvas(), {});
    EXPECT_EQ(bars.At(10, 219), 0x0000FFu);
    EXPECT_EQ(bars.At(10, 180), 0x0000FFu);

    layers.GetLayer("Indicators").SetVisible(false);
    TImageCanvas hidden(60, 220);
    graphics[0]->Paint(hidden.Canvas(), {});
    EXPECT_EQ(hidden.At(10, 219), clWhite);
}

TEST_F(IndicatorLine, HitsFromTheRightHandPointAndTheLowerOutputWins) {
    Rows({{50, 100}, {50, 50}, {N, N}});
    int output = 0;
    std::string name = "x";
    EXPECT_EQ(graphics[0]->HitTestOutput({15, 160}, output, name), nullptr) << "the first point has no segment";
    EXPECT_EQ(output, -1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(graphics[1]->HitTestOutput({15, 160}, output, name), graphics[1].get());
    EXPECT_EQ(output, 0);
    EXPECT_EQ(name, "line");
    EXPECT_EQ(graphics[1]->HitTestOutput({20, 160}, output, name), graphics[1].get());
    EXPECT_EQ(output, 0) << "both outputs lie under the point";

    // The dot of width 1 is hit within the tolerance plus its width.
    const int reach = LineHitTolerance + 1;
    EXPECT_EQ(graphics[0]->HitTestOutput({10 + reach, 110}, output, name), graphics[0].get());
    EXPECT_EQ(name, "dot");
    EXPECT_EQ(graphics[0]->HitTest({10 + reach + 1, 110}), nullptr);
    EXPECT_EQ(graphics[0]->HitTestRect({0, 0, 60, 220}, true), nullptr);

    layers.GetLayer("Indicators").SetSelectable(false);
    EXPECT_EQ(graphics[1]->HitTest({15, 160}), nullptr);
}

// Painting rows together paints each output's segments of one colour in one call; the pixels
// stay those of painting row by row across gaps, colour changes between rows, rows sharing a
// column, steep jumps and the turns where two segments leave their joint unpainted.
TEST_F(IndicatorLine, RowsPaintedTogetherMatchRowsPaintedOneByOne) {
    TSignal red;
    red.ID = "{R}";
    for (const char* name : {"line", "dot"})
        red.Outputs->AddOutput("").VarName = name;
    red.SetOutputColor(0, 0x0000FF);
    red.SetOutputColor(1, 0x00FF00);
    red.SetOutputStyle(1, 5);
    TSignalHolder recoloured{&source};
    recoloured.SetDefinition(&red);
    recoloured.AssignFrom(red);
    recoloured.MyDifferent = true;
    recoloured.SetOutputColor(0, 0xFF0000);
    for (const double step : {7.0, 0.4}) {
        SCOPED_TRACE(step);
        rows.clear();
        graphics.clear();
        std::vector<std::array<double, 2>> values;
        for (int r = 0; r < 60; ++r) {
            const bool gap = r % 17 == 5 || r % 17 == 6 || r == 30;
            values.push_back({gap ? N : 100 + 60 * std::sin(r * 0.9), r % 3 == 0 ? 5.0 + r % 10 : N});
        }
        Rows(values, step);
        for (int r = 20; r < 26; ++r) // a run in another colour
            rows[static_cast<size_t>(r)]->SetHolder(&recoloured);
        rows[40]->SetHolder(&recoloured); // one segment alone
        std::vector<TBg*> members;
        for (auto& g : graphics)
            members.push_back(g.get());

        TImageCanvas oneByOne(440, 220), together(440, 220);
        for (TBg* g : members)
            g->Paint(oneByOne.Canvas(), {});
        TGrSignal::PaintRun(together.Canvas(), {}, members);
        for (int x = 0, differ = 0; x < 440 && differ < 5; ++x)
            for (int y = 0; y < 220 && differ < 5; ++y)
                if (together.At(x, y) != oneByOne.At(x, y)) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    ++differ;
                }
        int painted = 0;
        for (int x = 0; x < 440; ++x)
            for (int y = 0; y < 220; ++y)
                painted += oneByOne.At(x, y) == 0xFF0000u ? 1 : 0;
        EXPECT_GT(painted, 10) << "the other colour shows";
    }
}

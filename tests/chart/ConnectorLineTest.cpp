// The labelled connector line: its text at the left end along the segment, the order of its
// vertices and its handles.
#include "chart/AFline.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TImageCanvas;

TEST(ConnectorText, EndsAtTheLeftEndAlongTheSegment) {
    struct Case {
        TPoint left, right, corner;
        int escapement;
    } cases[] = {
        {{100, 50}, {200, 50}, {70, 44}, -3600},     // horizontal: raised by half its height
        {{100, 50}, {100, 150}, {115, 20}, -900},    // vertical, right end below
        {{100, 100}, {100, 100}, {115, 100}, -2700}, // one point
    };
    for (const Case& c : cases) {
        const TAFline::TTextPlace place = TAFline::PlaceText(c.left, c.right, {30, 12});
        EXPECT_EQ(place.Corner, c.corner) << c.right.x << "," << c.right.y;
        EXPECT_EQ(place.Escapement, c.escapement);
    }
}

TEST(ConnectorLine, DrawsTheSameWhicheverEndComesFirstAndIgnoresItsHandles) {
    InitChartDrawingGlobals({1024, 768, 96});
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    price.SetLength(200);
    price.SetOrigin(0);
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers};
    auto paint = [&](TFPoint a, TFPoint b) {
        auto line = NewChartObject<TAFline>(context, a.x, a.y);
        line->Vertices[1] = b;
        line->SetOwnLook(true);
        line->Color = 0xFF0000;
        line->Ray0 = line->Ray1 = false;
        line->Text = "61.8%";
        line->MoveHandle(1, {10, 10});
        EXPECT_EQ(line->Vertices[1], b) << "the owning tool moves it";
        TImageCanvas image(300, 220);
        line->Paint(image.Canvas(), {});
        return image.Image();
    };
    const QImage forward = paint({100, 60}, {200, 120});
    EXPECT_EQ(forward, paint({200, 120}, {100, 60}));
    int textPixels = 0;
    for (int x = 40; x < 100; ++x)
        for (int y = 100; y < 200; ++y)
            textPixels += forward.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(textPixels, 10) << "the label left of the left end";
    ReleaseChartDrawingGlobals();
}

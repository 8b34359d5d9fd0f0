// Comments and their frames: dragging out, finishing, turning and resizing the frame, handle
// hits, the wrapped and turned text, outlines, connectors and the stored form.
#include "chart/CandleItem.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/FibonachiTools.h"
#include "chart/FixedTextCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/VGridDescr.h"
#include "core/XMLUtils.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace korvane;
using korvane::test::TFixedTextCanvas;

namespace {

// One unit a pixel on the time axis; price 0 at row 210, one unit a pixel upward.
class Comments : public ::testing::Test {
protected:
    Comments() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[ChartColorSlot::CommentsTxtBkClr] = 0x00FFFF;
        ChartObjectPenWidths[ChartIntSlot::CommentsIsTransparent] = 0;
        ChartObjectPenWidths[ChartIntSlot::CommentsAligment] = 0;
        ChartObjectPenWidths[ChartIntSlot::LabelsAlign] = 0;
        price.SetLength(200);
        price.SetOrigin(0);
    }
    ~Comments() override { ReleaseChartDrawingGlobals(); }

    // A finished comment whose frame's top-left corner is at pixel (x, y).
    std::unique_ptr<TplainText> Comment(int x, int y, const std::string& text, int width = 100) {
        auto comment = NewChartObject<TplainText>(context, double(x), 210.0 - y);
        comment->Text = text;
        comment->PlaceByMouse(3, 0, 0);
        comment->Frame().Width = width;
        comment->Frame().NormaliseVertices();
        return comment;
    }

    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("Comments"), &layers};
};

} // namespace

TEST_F(Comments, FrameIsDraggedOutInChartValuesAndFinishedInPixels) {
    TVGridDescr fine; // a hundredth of a price unit a pixel
    fine.SetLength(200);
    fine.SetUnitsPerPixel(0.01);
    fine.SetOrigin(1.0);
    TtextPolyGone frame({nullptr, nullptr, &time, &fine, context.Layer, &layers}, 10, 1.30);
    frame.PlaceByMouse(2, 5, 1.20);
    EXPECT_EQ(frame.Vertices[0], (TFPoint{5, 1.20}));
    EXPECT_EQ(frame.Vertices[2], (TFPoint{10, 1.30}));
    const int top = fine.ValueToPixel(1.30), bottom = fine.ValueToPixel(1.20);
    ASSERT_LT(top, bottom);

    frame.PlaceByMouse(3, 5, 1.20);
    EXPECT_FALSE(frame.InCreation());
    EXPECT_EQ(frame.AnchorPixel(), (TPoint{5, top}));
    EXPECT_EQ(frame.Width, 5);
    EXPECT_EQ(frame.Height, bottom - top);
    EXPECT_EQ(frame.Corner(2), (TPoint{10, bottom}));
    EXPECT_FALSE(frame.IsDegenerate());

    TtextPolyGone clicked(context, 40, 100);
    clicked.PlaceByMouse(3, 40, 100);
    EXPECT_EQ(clicked.Width, 0);
    EXPECT_EQ(clicked.Height, 0);
    EXPECT_TRUE(clicked.IsDegenerate());
}

TEST_F(Comments, FrameTurnsAboutItsCentreAndResizesByItsEdges) {
    auto comment = Comment(50, 50, "");
    TtextPolyGone& frame = comment->Frame();
    frame.Height = 40;
    frame.NormaliseVertices();
    EXPECT_EQ(frame.AngleTenths(), 3600);
    const TMYList before = frame.Vertices;
    frame.Rotate(0);
    EXPECT_EQ(frame.Vertices.Points(), before.Points());

    frame.Rotate(std::numbers::pi / 2);
    EXPECT_EQ(frame.AngleTenths(), 2700);
    const TPoint c1 = frame.Corner(1), c2 = frame.Corner(2);
    frame.ResizeEdge(5, frame.Width + 20);
    EXPECT_EQ(frame.Corner(1), (TPoint{c1.x, c1.y - 20})) << "the right edge now points up";
    EXPECT_EQ(frame.Corner(2), (TPoint{c2.x, c2.y - 20}));

    auto unrotated = Comment(50, 50, "");
    unrotated->Frame().Height = 40;
    unrotated->Frame().NormaliseVertices();
    unrotated->Frame().ResizeEdge(4, 50);
    EXPECT_EQ(unrotated->Frame().Corner(0), (TPoint{50, 40})) << "the top edge moves up";
    unrotated->Frame().ResizeEdge(7, 110);
    EXPECT_EQ(unrotated->Frame().Corner(0), (TPoint{40, 40})) << "the left edge moves left";
    EXPECT_EQ(TtextPolyGone::HandleCursorKind(4), 6);
    EXPECT_EQ(TtextPolyGone::HandleCursorKind(7), 5);
}

TEST_F(Comments, HandlesSitOutsideTheCornersAndCornersWinWhereSquaresOverlap) {
    auto comment = Comment(50, 50, "", 8);
    comment->Frame().Height = 8;
    comment->Frame().NormaliseVertices();
    const auto handles = comment->Frame().HandlePoints();
    EXPECT_EQ(handles[0], (TPoint{48, 48}));
    EXPECT_EQ(handles[2], (TPoint{60, 60}));
    EXPECT_EQ(handles[4], (TPoint{53, 49})) << "top midpoint, one pixel out";
    EXPECT_EQ(comment->HitTestHandle({52, 48}), 0) << "inside the squares of 0 and 4";
    EXPECT_EQ(comment->HitTestHandle({57, 45}), 1);
    EXPECT_EQ(comment->HitTestHandle({200, 200}), -1);
    EXPECT_EQ(comment->HitTest({54, 54}), comment.get());
    EXPECT_EQ(comment->HitTest({70, 54}), nullptr);
    layers.GetLayer("Comments").SetVisible(false);
    EXPECT_EQ(comment->HitTest({54, 54}), nullptr);
}

TEST_F(Comments, LinesAreWrappedAlignedAndCutAtTheFrame) {
    auto comment = Comment(20, 30, "one two three", 45);
    comment->SetOwnLook(true); // keeps its alignment when painted
    comment->Alignment = TplainText::AlignRight;
    TFixedTextCanvas canvas;
    comment->Paint(canvas, {});
    EXPECT_EQ(comment->Lines, (std::vector<std::string>{"one ", "two ", "three"}));
    EXPECT_EQ(comment->Frame().Width, 35) << "fitted to the widest line";
    EXPECT_EQ(comment->Frame().Height, 36);
    ASSERT_EQ(canvas.Texts.size(), 3u);
    for (const auto& t : canvas.Texts)
        EXPECT_EQ(t.x + 7 * int(t.text.size()), 20 + 35) << "right end on the right edge: " << t.text;
    EXPECT_EQ(canvas.Texts[1].y, 42);
    EXPECT_EQ(canvas.Texts[2].y, 54);
    EXPECT_EQ(canvas.Texts[0].escapement, 0) << "level text";

    comment->Alignment = TplainText::AlignCentre;
    comment->Frame().ResizeEdge(5, 36);
    comment->Frame().ResizeEdge(6, 20); // room for one line: erasing does not refit
    TFixedTextCanvas erase;
    comment->Paint(erase, {TPenMode::Erase, 0, nullptr, 0x123456});
    ASSERT_EQ(erase.Texts.size(), 1u) << "lines below the frame are not drawn";
    EXPECT_EQ(erase.Texts[0].x, 20 + 4) << "(36 − 28) / 2";
    EXPECT_EQ(erase.Texts[0].font.Color, 0x123456u) << "erased in the background colour";
}

TEST_F(Comments, ATurnedFrameStepsItsLinesSideways) {
    auto comment = Comment(100, 100, "ab\r\ncd\r\nef");
    comment->Frame().Height = 36;
    comment->Frame().NormaliseVertices();
    comment->Frame().Rotate(-std::numbers::pi / 2); // corner 1 below corner 0: 90° clockwise
    comment->SetOwnLook(true);
    EXPECT_EQ(comment->Frame().AngleTenths(), 900);
    TFixedTextCanvas canvas;
    comment->Paint(canvas, {});
    ASSERT_EQ(canvas.Texts.size(), 3u);
    const TPoint first = comment->Frame().FirstCorner();
    EXPECT_EQ(canvas.Texts[0].x, first.x);
    EXPECT_EQ(canvas.Texts[1].x, first.x - 12) << "each line one line height to the left";
    EXPECT_EQ(canvas.Texts[2].x, first.x - 24);
    EXPECT_EQ(canvas.Texts[2].y, first.y);
    EXPECT_EQ(canvas.Texts[0].escapement, -900) << "turned clockwise on the screen";
}

TEST_F(Comments, OutlineAndBackgroundFollowTransparencyAndOwner) {
    auto opaque = Comment(10, 10, "text");
    TFixedTextCanvas a;
    opaque->Paint(a, {});
    ASSERT_EQ(a.Shapes.size(), 1u);
    EXPECT_TRUE(a.Shapes[0].filled);
    EXPECT_EQ(a.Shapes[0].pen.Color, 0x00FFFFu) << "the background colour option";

    auto free = Comment(10, 10, "text");
    free->Transparent = true;
    free->SetOwnLook(true);
    TFixedTextCanvas b;
    free->Paint(b, {});
    EXPECT_TRUE(b.Shapes.empty()) << "only its text";
    EXPECT_EQ(b.Texts.size(), 1u);

    auto line = NewChartObject<TOrtLine>(
        TChartObjectContext{nullptr, nullptr, &time, &price, &layers.GetLayer("HorizontalLines"), &layers},
        0.0, 60.0); // row 150
    auto owned = Comment(40, 100, "text");
    owned->Transparent = true;
    owned->SetOwnLook(true);
    owned->Font.Color = 0x0000FF;
    TplainText* comment = owned.get();
    line->SetComment(std::move(owned));
    TFixedTextCanvas c;
    comment->Paint(c, {});
    ASSERT_EQ(c.Shapes.size(), 2u) << "the connector and the outline";
    const auto& connector = c.Shapes[0].points;
    EXPECT_EQ(connector[0], (TPoint{40 + 28, 100 + 12})) << "from the bottom right corner";
    EXPECT_EQ(connector[1].y, 150) << "ends on the line's row";
    EXPECT_EQ(connector[1].x, 68 + int(std::lround(std::tan(std::numbers::pi / 20) * 38)));
    EXPECT_FALSE(c.Shapes[1].filled);
    EXPECT_EQ(c.Shapes[1].pen.Color, 0x0000FFu) << "outlined in the font colour";

    EXPECT_FALSE(comment->GetMinPrice() || comment->GetMaxPrice() || comment->GetBounds())
        << "a comment never widens the automatic range";
}

TEST_F(Comments, ATrendLinesCommentIsJoinedToTheNearestPointOfTheLine) {
    auto line = NewChartObject<TPolyLine>(
        TChartObjectContext{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers}, 0.0,
        10.0);
    line->Vertices[1] = {200, 10}; // row 200
    auto owned = Comment(40, 100, "text");
    TplainText* comment = owned.get();
    line->SetComment(std::move(owned));
    TFixedTextCanvas canvas;
    comment->Paint(canvas, {});
    ASSERT_FALSE(canvas.Shapes.empty());
    const auto& connector = canvas.Shapes[0].points;
    EXPECT_EQ(connector[0], (TPoint{40 + 28, 112})) << "the first of the lower corners";
    EXPECT_EQ(connector[1], (TPoint{68, 200})) << "straight down to the line";
}

TEST_F(Comments, ABarsCommentIsJoinedToItsNearestPrice) {
    Tcandle bar(45000.0);
    bar.Open = 100;
    bar.High = 140; // row 70
    bar.Low = 60;   // row 150
    bar.Close = 120;
    bar.AxisTime = 80;
    auto candle = std::make_unique<TGRcandle>(
        TChartObjectContext{nullptr, nullptr, &time, &price, &layers.GetLayer("Default"), &layers});
    candle->SetData(&bar);
    auto owned = Comment(100, 20, "note"); // corners 100..128, 20..32
    TplainText* comment = owned.get();
    candle->SetComment(std::move(owned));
    TFixedTextCanvas canvas;
    comment->Paint(canvas, {});
    ASSERT_FALSE(canvas.Shapes.empty());
    EXPECT_EQ(canvas.Shapes[0].points[0], (TPoint{100, 32})) << "the bottom left corner";
    EXPECT_EQ(canvas.Shapes[0].points[1], (TPoint{80, 70})) << "the high";
    EXPECT_EQ(TplainText::HandleCursor(2), TplainText::THandleCursor::Rotate);
    EXPECT_EQ(TplainText::HandleCursor(6), TplainText::THandleCursor::SizeNorthSouth);
    EXPECT_EQ(TplainText::HandleCursor(7), TplainText::THandleCursor::SizeWestEast);
}

TEST_F(Comments, AFibonacciToolsCommentIsJoinedToItsNearestShownLevel) {
    const auto twoLevels = [](TBaseFibonachi& tool) {
        for (int i = 0; i < TBaseFibonachi::LevelCount; ++i) {
            tool.SetLevelChecked(i, i < 2);
            tool.SetLevelValue(i, i == 1 ? 100 : 0);
        }
        tool.UpdateLevels();
    };
    auto horizontal = NewChartObject<THorizontalFibonachi>(
        TChartObjectContext{nullptr, nullptr, &time, &price, &layers.GetLayer("FibonacciHorizontal"),
                            &layers},
        10.0, 100.0);
    horizontal->EndX = 60;
    horizontal->EndY = 160; // levels at rows 50 and 110, from column 10 to 60
    twoLevels(*horizontal);
    auto owned = Comment(100, 60, "note");
    TplainText* comment = owned.get();
    horizontal->SetComment(std::move(owned));
    TFixedTextCanvas canvas;
    comment->Paint(canvas, {});
    ASSERT_FALSE(canvas.Shapes.empty());
    EXPECT_EQ(canvas.Shapes[0].points[0], (TPoint{100, 60}));
    EXPECT_EQ(canvas.Shapes[0].points[1], (TPoint{60, 50})) << "the end of the nearer level";

    auto vertical = NewChartObject<TVerticalFibonachi>(
        TChartObjectContext{nullptr, nullptr, &time, &price, &layers.GetLayer("FibonacciVertical"), &layers},
        10.0, 100.0);
    vertical->EndX = 50; // levels at columns 50 and 90
    twoLevels(*vertical);
    owned = Comment(100, 60, "note");
    comment = owned.get();
    vertical->SetComment(std::move(owned));
    TFixedTextCanvas slanted;
    comment->Paint(slanted, {});
    ASSERT_FALSE(slanted.Shapes.empty());
    EXPECT_EQ(slanted.Shapes[0].points[0], (TPoint{100, 60})) << "the left edge is nearer";
    EXPECT_EQ(slanted.Shapes[0].points[1], (TPoint{90, 58})) << "slanted up by tan(10 grads) × 10";
}

TEST(CommentConnector, NearestToSegmentTakesTheFootOrTheNearerEnd) {
    const std::array<TPoint, 4> corners{TPoint{10, 10}, {30, 10}, {30, 20}, {10, 20}};
    TConnectorPoints p = NearestToSegment(corners, {0, 40}, {100, 40});
    EXPECT_EQ(p.Frame, (TPoint{30, 20})) << "the first of the equally near corners";
    EXPECT_EQ(p.Owner, (TPoint{30, 40}));
    p = NearestToSegment(corners, {50, 0}, {90, 0});
    EXPECT_EQ(p.Owner, (TPoint{50, 0})) << "the foot lies outside: the nearer end";
    EXPECT_EQ(p.Frame, (TPoint{30, 10}));
}

TEST_F(Comments, StoredFormRoundTripsAndOneBadCommentFailsAlone) {
    auto comment = Comment(20, 30, "first\nsecond");
    comment->Alignment = TplainText::AlignCentre;
    comment->Transparent = true;
    comment->Frame().RotateAngle = 0.5f;
    comment->Frame().AnchorX = 12.25;
    comment->SetCommentKey("7 5 2026.01.02_10:00:00");
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    comment->SaveToXML(pane, nullptr);
    const pugi::xml_node e = pane.child("PlainText");
    ASSERT_TRUE(e);
    EXPECT_STREQ(e.attribute("HAligh").value(), "2");
    EXPECT_STREQ(e.attribute("Transparent").value(), "1");
    EXPECT_STREQ(e.child("Area").attribute("BasePx").value(), "12.25");
    EXPECT_EQ(std::distance(e.child("Area").children("AreaVertex").begin(),
                            e.child("Area").children("AreaVertex").end()),
              4);

    auto loaded = TplainText::CreateFromXML(context, e);
    EXPECT_EQ(loaded->Text, "first\r\nsecond") << "LF line ends come back as CR LF";
    EXPECT_EQ(loaded->Alignment, TplainText::AlignCentre);
    EXPECT_TRUE(loaded->Transparent);
    EXPECT_EQ(loaded->CommentKey(), comment->CommentKey());
    EXPECT_FLOAT_EQ(loaded->Frame().RotateAngle, 0.5f);
    EXPECT_EQ(loaded->Frame().AnchorX, 12.25);
    EXPECT_EQ(loaded->Frame().Vertices.Points(), comment->Frame().Vertices.Points());
    EXPECT_FALSE(loaded->Frame().InCreation());

    pugi::xml_node broken = pane.append_copy(e);
    broken.remove_attribute("HAligh");
    pane.append_copy(e);
    EXPECT_THROW(TplainText::CreateFromXML(context, broken), EXMLError);
    Tgroup group(context);
    group.LoadFromXML(layers, pane);
    EXPECT_EQ(group.Count(), 2) << "the comments before and after the broken one";
}

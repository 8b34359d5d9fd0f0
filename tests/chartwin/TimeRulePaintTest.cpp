// The time rule's picture: its labels, the cross-hair time box, the drag marker and the ticks,
// on a canvas that records what is drawn, and its colours on screen and in print.
#include "chartwin/TimeRulePaint.h"
#include "settings/DrawingGlobals.h"
#include "support/ClearedDrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Records texts, lines and rectangles; every character is 6 pixels wide.
class TRecordingCanvas : public TCanvas {
public:
    const TPen& Pen() const override { return pen_; }
    void SetPen(const TPen& pen) override { pen_ = pen; }
    const TBrush& Brush() const override { return brush_; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    const TFontDesc& Font() const override { return font_; }
    void SetFont(const TFontDesc& font) override { font_ = font; }
    void MoveTo(int x, int y) override { at_ = {x, y}; }
    void LineTo(int x, int y) override {
        Lines.push_back({at_.x, at_.y, x, y});
        at_ = {x, y};
    }
    void Polyline(std::span<const TPoint>) override {}
    void Polygon(std::span<const TPoint>) override {}
    void Rectangle(const TRect& rect) override { Rectangles.push_back(rect); }
    void Ellipse(const TRect&) override {}
    void FillRect(const TRect&) override { Fills.push_back(brush_.Color); }
    void TextOut(int x, int y, const std::string& text) override { Texts.push_back({x, y, text}); }
    TSize TextExtent(const std::string& text) override { return {int(text.size()) * 6, 13}; }
    TRect ClipRect() const override { return {0, 0, 1000, 1000}; }
    TSurface* Surface() override { return nullptr; }

    struct Text {
        int x, y;
        std::string text;
        bool operator==(const Text&) const = default;
    };
    std::vector<Text> Texts;
    std::vector<TRect> Lines, Rectangles;
    std::vector<TColor> Fills;

private:
    TPen pen_;
    TBrush brush_;
    TFontDesc font_;
    TPoint at_;
};

TTimeGridItem Item(int x, const char* text, bool major, TDateTime time) {
    return {time, major, x + 100, x, 0, text};
}

} // namespace

TEST(TimeRulePaint, LabelsCrossHairTimeAndDragMarker) {
    const TDateTime nine = EncodeDateTime(2024, 3, 5, 9, 5);
    const TTimeGridItem items[] = {
        Item(40, "", false, nine - 1.0 / 24),
        Item(80, "9:05", false, nine),
        Item(120, "Mar.05", true, nine + 1.0 / 24),
        Item(200, "11:05", false, nine + 2.0 / 24),
    };
    TTimeRulePicture picture;
    picture.Size = {300, 20};
    picture.AreaRight = 260;
    picture.HasRange = true;
    picture.Items = items;
    picture.Cross = TCrossTimeLabel{100, CrossTimeText("  ", items, 100), 0x00FFFF, 0x0000FF, 2, {}};
    picture.DragLine = std::pair{50, 150};
    TRecordingCanvas canvas;
    const TTimeRuleLook look{0x332211, 0x445566, {}};
    PaintTimeRule(canvas, look, picture);

    EXPECT_EQ(canvas.Fills, std::vector<TColor>{0x332211});
    ASSERT_GE(canvas.Texts.size(), 3u);
    // Centred on the items, 2 pixels down; the last label is minor and left out.
    EXPECT_EQ(canvas.Texts[0], (TRecordingCanvas::Text{68, 2, "9:05"}));
    EXPECT_EQ(canvas.Texts[1], (TRecordingCanvas::Text{102, 2, "Mar.05"}));
    // The cross-hair time between 9:05 and 10:05, half way: 9:35, boxed and centred on x 100.
    EXPECT_EQ(canvas.Texts[2].text, "03/05/2024 09:35");
    ASSERT_EQ(canvas.Rectangles.size(), 1u);
    EXPECT_EQ(canvas.Rectangles[0], (TRect{100 - 48 - 1 - 2, 3, 100 - 48 - 1 - 2 + 96 + 6, 65535}));
    EXPECT_EQ(canvas.Texts[2].x, canvas.Rectangles[0].Left + 3);
    ASSERT_EQ(canvas.Texts.size(), 3u);
    // Top line, right edge of the chart area, then the marker: two verticals and a line right.
    ASSERT_EQ(canvas.Lines.size(), 5u);
    EXPECT_EQ(canvas.Lines[1], (TRect{260, 0, 260, 20}));
    EXPECT_EQ(canvas.Lines[4], (TRect{50, 10, 300, 10}));

    EXPECT_EQ(CrossTimeText("03/05/2024 09:35:12 extra", items, 0), "03/05/2024 09:");

    canvas.Lines.clear();
    DrawTimeTicks(canvas, look, items, 90, [](int x) { return x - 100; });
    ASSERT_EQ(canvas.Lines.size(), 4u);
    EXPECT_EQ(canvas.Lines[1], (TRect{80, 85, 80, 90}));
}

TEST(TimeRulePaint, PrintedLookFollowsTheProgramWidePrintOptions) {
    test::TClearedDrawingGlobals globals;
    ChartObjectColors[23] = 0x00AA00;
    ChartObjectColors[24] = 0x202020;
    EXPECT_EQ(TimeRuleLook(nullptr, false).Background, 0x202020u);
    ChartObjectPenWidths[27] = 1;
    EXPECT_EQ(TimeRuleLook(nullptr, false).Background, 0x202020u) << "only in print";
    EXPECT_EQ(TimeRuleLook(nullptr, true).Background, clWhite);
    EXPECT_EQ(TimeRuleLook(nullptr, true).Lines, 0x00AA00u);
    ChartObjectPenWidths[30] = 1;
    EXPECT_EQ(TimeRuleLook(nullptr, true).Lines, clBlack);
}

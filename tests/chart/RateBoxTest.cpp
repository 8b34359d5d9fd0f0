// The Sell/Buy rate box: its cells, resizing limits, the split rate, painting and hit tests,
// its XML form and the unique names of a pane's boxes.
#include "chart/RateBox.h"
#include "chart/ChartObject.h"
#include "chart/ChartTestCanvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;

namespace {

// Every character 7 pixels wide and as high as the font size; records the texts with their sizes.
class TRecordingCanvas : public TCanvas {
public:
    // One TextOut call as recorded: the string together with the font's Size and Color at the
    // moment of the call, so a test can compare the size and colour of each painted piece.
    struct Text {
        std::string text;
        int size;
        TColor color;
    };
    const TPen& Pen() const override { return pen_; }
    void SetPen(const TPen& pen) override { pen_ = pen; }
    const TBrush& Brush() const override { return brush_; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    const TFontDesc& Font() const override { return font_; }
    void SetFont(const TFontDesc& font) override { font_ = font; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Polyline(std::span<const TPoint>) override {}
    void Polygon(std::span<const TPoint>) override {}
    // Only counts its calls; the other figures are dropped, since the tests here read only the
    // recorded texts.
    void Rectangle(const TRect&) override { ++rectangles; }
    void Ellipse(const TRect&) override {}
    void FillRect(const TRect&) override {}
    void TextOut(int, int, const std::string& text) override {
        // Reads font_ at the call, so each record keeps the font the box set just before painting
        // that piece.
        texts.push_back({text, font_.Size, font_.Color});
    }
    // The width is 3 per character and the height the font size, so any layout the box builds from
    // extents follows from the strings and sizes alone.
    TSize TextExtent(const std::string& text) override { return {3 * int(text.size()), font_.Size}; }
    TRect ClipRect() const override { return {}; }
    TSurface* Surface() override { return nullptr; }
    std::vector<Text> texts;
    int rectangles = 0;

private:
    TPen pen_;
    TBrush brush_;
    TFontDesc font_;
};

// The pane's drawing settings: IntSetting answers percent for index 41, 2 for 43, 100 for 57 and 1
// for any other, and ColorSetting answers 0x00FFFF for every index.
class TBoxPane : public IDrawingPropertyProvider {
public:
    // Nonzero printing makes the box paint as for print; the shadow test relies on this.
    int PrintMode() const override { return printing; }
    TColor ColorSetting(int) const override { return 0x00FFFF; }
    int32_t IntSetting(int index) const override {
        return index == 41 ? percent : index == 43 ? 2 : index == 57 ? 100 : 1;
    }
    int printing = 0;
    int percent = 70;
};

// Returned by value; the box is shown and has both rates, which Paint needs before it puts
// anything down.
TchartWND ShownBox(const IDrawingPropertyProvider* provider = nullptr) {
    TchartWND box("BuySell", 5, 5, 115, 55, provider);
    box.Shown = true;
    box.Title = "EUR/USD";
    box.SellRate = 1.23456;
    box.BuyRate = 1.23476;
    box.Digits = 5;
    return box;
}

} // namespace

// Outer is 5,5 to 120,60: the title takes the top 14 rows across the whole width, the Sell and Buy
// halves start 2 pixels in at 7 and 64, and each area joins its header (19 to 33) with its rate
// cell (33 to 58).
TEST(RateBox, CellsFromTheOuterRectangle) {
    TchartWND box("BuySell", 5, 5, 115, 55);
    EXPECT_EQ(box.TitleCell, (TRect{5, 5, 120, 19}));
    EXPECT_EQ(box.SellHeader, (TRect{7, 19, 62, 33}));
    EXPECT_EQ(box.BuyHeader, (TRect{64, 19, 119, 33}));
    EXPECT_EQ(box.SellRateCell, (TRect{7, 33, 52, 58}));
    EXPECT_EQ(box.BuyRateCell, (TRect{64, 33, 109, 58}));
    EXPECT_EQ(box.SellArea, (TRect{7, 19, 62, 58}));
    EXPECT_EQ(box.BuyArea, (TRect{64, 19, 119, 58}));
}

TEST(RateBox, ResizingStopsAtTheMinimumAndMovingKeepsTheSize) {
    TchartWND box("BuySell", 5, 5, 115, 55);
    box.DefaultPosition = true;
    // Even though this drag is refused and Outer stays as it was, DefaultPosition is already
    // cleared by the next check.
    box.ResizeByHandle(2, 40, 60); // bottom-right towards the top-left: 35 × 55 would be too small
    EXPECT_EQ(box.Outer, (TRect{5, 5, 120, 60}));
    EXPECT_FALSE(box.DefaultPosition);
    box.ResizeByHandle(2, 50, 95); // exactly 90 × 45
    EXPECT_EQ(box.Outer, (TRect{5, 5, 95, 50}));
    box.ResizeByHandle(0, 0, 0); // top-left outwards
    EXPECT_EQ(box.Outer, (TRect{0, 0, 95, 50}));
    // A drag that would go under the minimum is refused whole rather than stopped at the limit.
    box.ResizeByHandle(6, 20, 10); // left edge alone, would leave 85
    EXPECT_EQ(box.Outer, (TRect{0, 0, 95, 50}));

    // The last two arguments move top and left: 0 and 300 take Outer from 0..95 to 300..395, and
    // KeepInside shifts it back by 75 so the right edge meets 320, keeping the width of 95 and
    // moving the cells with it.
    box.MoveBy(10, 10, 0, 300); // dropped half outside a 320 × 200 area
    box.KeepInside({0, 0, 320, 200});
    EXPECT_EQ(box.Outer, (TRect{225, 0, 320, 50}));
    EXPECT_EQ(box.TitleCell.Left, 225); // cells follow
}

TEST(RateBox, RateSplitsIntoLeadAndLastDigits) {
    // The rate printed to Digits places loses its last two characters to the second part: 1.23456
    // gives 1.234 and 56, and 101.5 at 2 digits prints as 101.50, giving 101. and 50.
    EXPECT_EQ(TchartWND::SplitRate(1.23456, 5), (std::pair<std::string, std::string>{"1.234", "56"}));
    EXPECT_EQ(TchartWND::SplitRate(101.5, 2), (std::pair<std::string, std::string>{"101.", "50"}));
}

TEST(RateBox, PaintedDigitsAndTheirSizes) {
    TBoxPane pane;
    TchartWND box = ShownBox(&pane);
    TRecordingCanvas canvas;
    box.Paint(canvas, TPenMode::Copy, nullptr);
    const auto find = [&](const std::string& text) {
        for (const auto& t : canvas.texts)
            if (t.text == text)
                return t;
        ADD_FAILURE() << text;
        return TRecordingCanvas::Text{};
    };
    EXPECT_EQ(find("EUR/USD").text, "EUR/USD");
    find("Sell");
    find("Buy");
    const auto lead = find("1.234"), last = find("56");
    EXPECT_LT(last.size, lead.size);
    // The lead digits come out black although every colour setting of the pane answers 0x00FFFF.
    EXPECT_EQ(find("1.234").color, clBlack);

    // At 100 for setting 41 the last two digits are painted at the lead's size, where 70 made them
    // smaller.
    pane.percent = 100;
    canvas.texts.clear();
    box.Paint(canvas, TPenMode::Copy, nullptr);
    EXPECT_EQ(find("1.234").size, find("56").size);
}

TEST(RateBox, ShadowOnlyOnScreenAndNothingWithoutRates) {
    TBoxPane pane;
    for (int printing : {0, 1}) {
        pane.printing = printing;
        test::TImageCanvas image(200, 120);
        TchartWND box = ShownBox(&pane);
        box.Paint(image.Canvas(), TPenMode::Copy, image.Canvas().Surface());
        // Right of the box, inside the shadow's band.
        EXPECT_EQ(image.At(122, 30) != clWhite, printing == 0) << printing;
    }
    // A hidden box paints nothing and answers no hit or handle; setting Shown again makes the same
    // point hit without a new paint.
    test::TImageCanvas image(200, 120);
    TchartWND box = ShownBox(&pane);
    box.Shown = false;
    box.Paint(image.Canvas(), TPenMode::Copy, image.Canvas().Surface());
    EXPECT_EQ(image.At(30, 30), clWhite);
    EXPECT_FALSE(box.HitTest(30, 30));
    EXPECT_EQ(box.HitHandle(5, 5), TchartWND::NoHandle);
    box.Shown = true;
    EXPECT_TRUE(box.HitTest(30, 30));
}

TEST(RateBox, HandlesInTheirOrder) {
    TchartWND box = ShownBox();
    struct Case {
        int x, y, handle;
    };
    // Corners 0 to 3 run clockwise from the top-left, 4 and 5 are the top and bottom midpoints at
    // x 62, and 6 and 7 are the left and right midpoints at y 32; 11,11 still finds handle 0, so a
    // corner answers several pixels inward.
    for (const Case& c :
         {Case{5, 5, 0}, Case{120, 5, 1}, Case{120, 60, 2}, Case{5, 60, 3}, Case{62, 5, 4}, Case{62, 60, 5},
          Case{5, 32, 6}, Case{120, 32, 7}, Case{11, 11, 0}, Case{40, 40, -1}})
        EXPECT_EQ(box.HitHandle(c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST(RateBox, ListXmlAndUniqueNames) {
    TwndList list;
    TchartWND& box = list.Add(std::make_unique<TchartWND>("BuySell", 5, 5, 115, 55));
    try {
        // Names are compared ignoring case, so this second box clashes with BuySell and throws
        // EdoublName.
        list.Add(std::make_unique<TchartWND>("buysell", 0, 0, 100, 50));
        ADD_FAILURE() << "no error";
    } catch (const EdoublName& e) {
        EXPECT_STREQ(e.what(), "Object with name buysell alredy exist in container");
    }
    EXPECT_EQ(list.FindByName("BUYSELL"), &box);

    box.MoveBy(0, 0, 20, 30);
    pugi::xml_document doc;
    // The list is written under a WNDlist element with one child named after each box.
    list.SaveToXML(doc.append_child("grRrame"));
    const pugi::xml_node e = doc.child("grRrame").child("WNDlist").child("BuySell");
    // MoveBy shifted top by 20 and left by 30 from 5,5, and the written top attribute comes first.
    EXPECT_EQ(e.attribute("top").as_int(), 25);
    EXPECT_EQ(e.attribute("Left").as_int(), 35);
    EXPECT_EQ(e.attribute("defPoz").as_int(), 0);
    EXPECT_STREQ(e.first_attribute().name(), "top");

    TwndList other;
    TchartWND& fresh = other.Add(std::make_unique<TchartWND>("BuySell", 5, 5, 115, 55));
    fresh.DefaultPosition = true;
    // The stored element is matched to the box already in the list by name and loaded into it in
    // place: Count stays 1, DefaultPosition is cleared and the cells are laid out again.
    other.LoadFromXML(doc.child("grRrame"));
    EXPECT_EQ(fresh.Outer, box.Outer);
    EXPECT_FALSE(fresh.DefaultPosition);
    EXPECT_EQ(fresh.TitleCell.Top, 25);
    EXPECT_EQ(other.Count(), 1);

    // Coordinates from a damaged file: cut to a reachable range, or ignored when they make the
    // box smaller than its minimum.
    struct Case {
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
        TRect expected;
    };
    // The list is built before the loop, so the first case expects the Outer that the load above
    // gave. Top above bottom leaves the box untouched; left and right are cut to -32768 and 32768;
    // and a height of 10, below the minimum, is ignored, leaving the second case's result.
    for (const Case& c : {Case{"2147483647", "-2147483648", "0", "100", fresh.Outer},
                          Case{"10", "60", "-2147483648", "2147483647", TRect{-32768, 10, 32768, 60}},
                          Case{"10", "20", "0", "200", TRect{-32768, 10, 32768, 60}}}) {
        pugi::xml_document bad;
        pugi::xml_node b = bad.append_child("grRrame").append_child("WNDlist").append_child("BuySell");
        b.append_attribute("top") = c.top;
        b.append_attribute("bottom") = c.bottom;
        b.append_attribute("Left") = c.left;
        b.append_attribute("Right") = c.right;
        other.LoadFromXML(bad.child("grRrame"));
        EXPECT_EQ(fresh.Outer, c.expected) << c.top << " " << c.bottom << " " << c.left << " " << c.right;
    }
}

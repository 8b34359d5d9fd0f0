// Edge labels laid out side by side at the pane's edges with their arrows, and indicator
// labels placed by rule or at their stored price, with their connector, shadow and moves.
#include "chart/EdgeLabels.h"
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GrSignal.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chart/VGridDescr.h"
#include "core/DateTime.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

// Builds one label, hands its ownership to the set and returns the set's stored label, so a test
// can read the Rect that Layout later gives it.
TspravLabel& AddLabel(TspravLabelSet& set, const std::string& text, bool shown) {
    auto label = std::make_unique<TspravLabel>();
    label->Text = text;
    label->Shown = shown;
    return set.Add(std::move(label));
}

// Answers a fixed chart area, print mode and label alignment.
class TPane : public IDrawingPropertyProvider {
public:
    // The signal tests read print mode, alignment, shadow clarity and chart area only through
    // Provider, so changing these fields steers Layout, PaintLabel and the Fits checks.
    int PrintMode() const override { return printing; }
    TColor ColorSetting(int) const override { return clBlack; }
    // LabelsAlign answers the align field (0 puts the default label at the first point, 1 at the
    // last bar); LabelShadowClarity answers 128, which the paint test expects to turn white shadow
    // pixels into 0x808080.
    int32_t IntSetting(int index) const override {
        return index == ChartIntSlot::LabelsAlign          ? align
               : index == ChartIntSlot::LabelShadowClarity ? 128
                                                           : 0;
    }
    std::optional<TRect> ChartAreaRect() const override { return area; }
    bool LoadingObjects() const override { return loading; }
    int printing = 0;
    int align = 0;
    // FitsX, FitsY and the clamping in Layout measure against this 300 by 210 rectangle, not
    // against the 300 by 220 images.
    TRect area{0, 0, 300, 210};
    bool loading = false;
};

} // namespace

TEST(EdgeLabels, LaidOutSideBySideWithTheirArrows) {
    TImageCanvas image(400, 200);
    TCanvas& canvas = image.Canvas();
    TspravLabelSet set;
    set.Background = 0xEEEEEE;
    set.Font.Color = 0x0000FF;
    AddLabel(set, "lowest order: 1.2", true);
    AddLabel(set, "hidden", false);
    AddLabel(set, "", true);
    set.ApplyStyle();
    // The arguments put the first label at column 20, leave 10 pixels between labels, and keep the
    // bottom 2 pixels above the 200-row image. Each width is the text width plus 12 for the arrow,
    // so the first label spans 20 to 20 + cx + 12 and rows 198 - cy to 198.
    set.Layout(canvas, 20, TspravLabel::BottomEdge, 10, 2);

    const TspravLabel& first = set.Items(0);
    const TSize extent = canvas.TextExtent("lowest order: 1.2");
    EXPECT_EQ(first.Rect, (TRect{20, 200 - 2 - extent.cy, 20 + extent.cx + 12, 198}));
    const TspravLabel& empty = set.Items(2);
    // The hidden label at index 1 is skipped, so label 2 starts one gap after label 0.
    EXPECT_EQ(empty.Rect.Left, first.Rect.Right + 10) << "hidden labels take no room";
    EXPECT_EQ(empty.Rect.Right - empty.Rect.Left, 12) << "just the arrow";

    set.Paint(canvas);
    // The arrow sits near the top left in the font colour; the lower left corner shows the set's
    // background.
    EXPECT_EQ(image.At(first.Rect.Left + 5, first.Rect.Top + 3), 0x0000FFu) << "the arrow";
    EXPECT_EQ(image.At(first.Rect.Left + 1, first.Rect.Bottom - 2), 0xEEEEEEu);
    // HitTest counts the left and top edges as inside and the right edge as outside.
    EXPECT_EQ(set.HitTest({first.Rect.Left, first.Rect.Top}), &first);
    EXPECT_EQ(set.HitTest({first.Rect.Right, first.Rect.Top}), nullptr) << "the right edge lies outside";

    TspravLabelSet top;
    TspravLabel& up = AddLabel(top, "highest alert", true);
    // At the top edge the margin is measured down from row 0, so the label runs from row 2 to row
    // 2 plus the text height.
    top.Layout(canvas, 20, TspravLabel::TopEdge, 10, 2);
    EXPECT_EQ(up.Rect.Top, 2);
    EXPECT_EQ(up.Rect.Bottom, 2 + canvas.TextExtent("highest alert").cy);

    // A date label shows its caption and date right of an arrow pointing left.
    TspravLabelSet earlier;
    earlier.Background = 0xEEEEEE;
    earlier.Font.Color = 0x0000FF;
    TspravLabel& date = AddLabel(earlier, "", true);
    date.Caption = "objects: ";
    date.Value = EncodeDateTime(2026, 3, 5, 9, 5);
    earlier.ApplyStyle();
    // For a date label Layout writes Value into Text as day, month, year and time, and the width
    // covers Caption plus Text plus the 12-pixel arrow.
    earlier.Layout(canvas, 200, TspravLabel::DateLabel, 10, 2);
    EXPECT_EQ(date.Text, "05,03,2026 09:05");
    EXPECT_EQ(date.Rect.Right - date.Rect.Left, canvas.TextExtent("objects: 05,03,2026 09:05").cx + 12);
    earlier.Paint(canvas);
    const int middle = (date.Rect.Top + date.Rect.Bottom) / 2;
    // Three pixels in from the left edge, the middle row is in the font colour and the second row
    // is background: the arrow narrows to its point at the left, halfway down.
    EXPECT_EQ(image.At(date.Rect.Left + 3, middle), 0x0000FFu) << "the arrow's point";
    EXPECT_EQ(image.At(date.Rect.Left + 3, date.Rect.Top + 1), 0xEEEEEEu);
}

namespace {

// Price p on pixel row 210 - p, axis position t on column t; one output per row.
class SignalLabels : public ::testing::Test {
protected:
    // Price axis of length 200 from origin 0; the holder gets one signal with a single output
    // named line, and the view draws from that holder.
    SignalLabels() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetLength(200);
        price.SetOrigin(0);
        TSignal definition;
        definition.ID = "{L}";
        definition.ShortName = "MA";
        definition.Outputs->AddOutput("").VarName = "line";
        holder.SetDefinition(&definition);
        holder.AssignFrom(definition);
        view.SetSignalHolder(&holder);
    }
    // The body runs before the members are destroyed, and graphics is destroyed before view, so
    // the paint group is emptied here while the pointers it holds are still valid.
    ~SignalLabels() override { view.PaintGroup().Clear(false); }

    // Visible rows at columns 100, 150, 200, ...
    void Rows(const std::vector<double>& values) {
        // Row r sits at time 100 + 50r. A NaN value marks the output undefined and stores 0. With
        // {60, 80, 100} the points are (100, 150), (150, 130) and (200, 110).
        for (size_t r = 0; r < values.size(); ++r) {
            auto row = std::make_unique<TSignalData>(1);
            row->SetHolder(&holder);
            row->AxisTime = 100.0 + 50.0 * static_cast<double>(r);
            row->UndefinedFlags[0] = std::isnan(values[r]);
            row->Values[0] = std::isnan(values[r]) ? 0 : values[r];
            auto g = NewChartObject<TGrSignal>(context);
            g->SetData(row.get());
            view.PaintGroup().AddUnchecked(g.get());
            graphics.push_back(std::move(g));
            rows.push_back(std::move(row));
        }
    }
    // The provider must be set before Layout or PaintLabel, since both read alignment, area and
    // shadow settings from it.
    TsignalLabel& Label() {
        TsignalLabel& label = view.AddLabel("MA 14");
        label.Provider = &pane;
        return label;
    }

    TSHDataSource source;
    TSignalHolder holder{&source};
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("Indicators"), &layers};
    TGraphicsView view{context};
    TPane pane;
    std::vector<std::unique_ptr<TSignalData>> rows;
    std::vector<std::unique_ptr<TGrSignal>> graphics;
};

} // namespace

TEST_F(SignalLabels, DefaultPositionFollowsTheAlignmentOption) {
    TImageCanvas image(300, 220);
    TCanvas& canvas = image.Canvas();
    TsignalLabel& label = Label();
    const TSize extent = canvas.TextExtent("MA 14");
    const int w = extent.cx, h = extent.cy;

    // With no visible rows the label goes 20 pixels in from the image's right edge, and its bottom
    // sits one text height plus 20 above the image's bottom.
    label.Layout(canvas, 0, 0, 0); // no visible items
    EXPECT_EQ(label.Rect, (TRect{300 - w - 20, 220 - 2 * h - 20, 300 - 20, 220 - h - 20}));

    Rows({60, 80, 100});
    label.Layout(canvas, 0, 0, 0);
    // Align 0 puts the label's bottom on the first point's row, 210 - 60 = 150, and Layout records
    // 60 as StoredPrice.
    EXPECT_EQ(label.Rect, (TRect{0, 150 - h, w, 150})) << "at the first point's height, from the left edge";
    EXPECT_NEAR(label.StoredPrice, 60, 1e-9);

    pane.align = 1;
    label.Layout(canvas, 0, 0, 0);
    // Align 1 puts the right edge on the last row's column 200 and the bottom on its row, 210 -
    // 100 = 110.
    EXPECT_EQ(label.Rect, (TRect{200 - w, 110 - h, 200, 110})) << "right-aligned to the last bar";
}

TEST_F(SignalLabels, AMovedLabelStaysInsideTheChartArea) {
    TImageCanvas image(300, 220);
    TCanvas& canvas = image.Canvas();
    Rows({60, 80});
    TsignalLabel& label = Label();
    const int h = canvas.TextExtent("MA 14").cy;
    // Without the default position, Layout places the label from Rect.Left and StoredPrice. A
    // price of 500 lies above row 0, so the label is clamped to the top and StoredPrice is
    // rewritten to the price of its lowest row. Left 280 plus the text width passes 300, so the
    // label is moved back left.
    label.DefaultPosition = false;
    label.Rect.Left = 280;
    label.StoredPrice = 500; // far above the visible prices
    label.Layout(canvas, 0, 0, 0);
    EXPECT_EQ(label.Rect.Top, 0);
    EXPECT_EQ(label.Rect.Bottom, h);
    EXPECT_NEAR(label.StoredPrice, price.PixelToValue(h - 1), 1e-9) << "the price of its lowest row";
    EXPECT_EQ(label.Rect.Right, 300) << "pushed back inside the right edge";

    // The label ends up 10 rows lower and its StoredPrice 10 smaller, one price unit per pixel on
    // this axis.
    label.MoveBy(100, 50, 110, 40);
    EXPECT_NEAR(label.StoredPrice, price.PixelToValue(h - 1) - 10, 1e-9);
    EXPECT_EQ(label.Rect.Top, 10);
    // The top is at 10, so a shift of 5 stays inside the area and a shift of -11 would reach row
    // -1. The right edge already lies on 300, so a shift of 11 to the right leaves the area.
    EXPECT_TRUE(label.FitsY(pane.area, 5, 0));
    EXPECT_FALSE(label.FitsY(pane.area, -11, 0));
    EXPECT_FALSE(label.FitsX(pane.area, 11, 0));
}

TEST_F(SignalLabels, TheConnectorRunsToTheNearestPointOutsideTheLabel) {
    Rows({60, 80, 100});
    TsignalLabel& label = Label();
    label.DefaultPosition = false;
    // The label covers the point at (150, 130), so that point is passed over. (200, 110) is 30
    // right and 10 above the label, while (100, 150) is 40 left and 15 below.
    label.Rect = {140, 120, 170, 135}; // over the point at (150, 130)
    const auto nearest = label.FindNearestPoint();
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->Point, (TPoint{200, 110}));
    EXPECT_EQ(nearest->Item, graphics[2].get());

    // (150, 130) is 95 rows below the label, and (200, 110) is 20 right and 75 below.
    label.Rect = {150, 20, 180, 35};
    EXPECT_EQ(label.FindNearestPoint()->Point, (TPoint{200, 110}));
}

TEST_F(SignalLabels, PaintsShadowFrameAndConnectorAndFollowsItsLayer) {
    Rows({60, 80, 100});
    TImageCanvas image(300, 220);
    TsignalLabel& label = Label();
    label.Layer = &layers.GetLayer("IndicatorLabels");
    label.Background = 0x00FFFF;
    label.FrameColor = 0xFF0000;
    label.LineColor = 0x00FF00;
    label.Font.Color = 0x000000;
    label.DefaultPosition = false;
    label.Rect = {20, 20, 60, 35};
    // The rect excludes its right and bottom lines for the fill, so (59, 34) is background and the
    // frame shows at column 60. The shadow falls down and right of it.
    label.PaintLabel(image.Canvas(), TPenMode::Copy, image.Canvas().Surface(), clWhite);
    EXPECT_EQ(image.At(59, 34), 0x00FFFFu);
    EXPECT_EQ(image.At(60, 25), 0xFF0000u) << "frame";
    EXPECT_EQ(image.At(62, 38), 0x808080u) << "the shadow darkens by the shadow clarity";
    // At row 100 the segment from (60, 35) to (100, 150) has x = 60 + 40 * 65 / 115, about 82.6,
    // so the test scans columns 80 to 86 to allow for rounding.
    bool connector = false; // from the label's bottom-right corner (60, 35) toward (100, 150)
    for (int x = 80; x <= 86; ++x)
        connector = connector || image.At(x, 100) == 0x00FF00u;
    EXPECT_TRUE(connector);
    EXPECT_EQ(image.At(66, 38), clWhite);

    // When the label's layer is hidden, the label draws nothing and HitTest misses it.
    layers.GetLayer("IndicatorLabels").SetVisible(false);
    TImageCanvas hidden(300, 220);
    label.PaintLabel(hidden.Canvas(), TPenMode::Copy, nullptr, clWhite);
    EXPECT_EQ(hidden.At(30, 30), clWhite);
    EXPECT_FALSE(label.HitTest({30, 30}));
    layers.GetLayer("IndicatorLabels").SetVisible(true);
}

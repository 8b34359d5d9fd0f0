/*
 * Works out the time rule's colours and paints the rule on a canvas. TimeRuleLook reads the rule's
 * colours and font from the chart properties and lets the print options override them.
 * PaintTimeRule draws from that look and a picture the caller fills in: the background, the top
 * line, the chart-area edge, the labels that fit, the cross-hair time and the drag marker. The
 * cross-hair time goes through PaintCrossTimeLabel and DrawBoxedText, and CrossTimeText supplies
 * its text. DrawTimeTicks puts the canvas brush and pen back when it is done.
 */
#include "chartwin/TimeRulePaint.h"

#include "chartwin/PaneChartProperties.h"
#include "core/Rounding.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Property slots passed to GetChartColor and GetChartFont for the rule's lines, background and
// font.
constexpr int HRulesForeground = 23, HRulesBackground = 24, HRulesFont = 4;
constexpr int TickLength = 5;

} // namespace

TTimeRuleLook TimeRuleLook(const TChartsPropertyHolder* holder, bool printing) {
    TPaneChartProperties properties;
    properties.SetHolder(const_cast<TChartsPropertyHolder*>(holder)); // read only here
    TTimeRuleLook look{properties.GetChartColor(HRulesBackground), properties.GetChartColor(HRulesForeground),
                       properties.GetChartFont(HRulesFont)};
    if (printing && ChartObjectPenWidths[ChartIntSlot::WhiteBackGround] == 1)
        look.Background = clWhite;
    // This check comes after the white-background one, so with both options set the rule is white
    // with black lines and text. Both checks apply only when printing.
    if (printing && ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] == 1) {
        look.Background = clWhite;
        look.Lines = clBlack;
        look.Font.Color = clBlack;
    }
    return look;
}

void PaintTimeRule(TCanvas& canvas, const TTimeRuleLook& look, const TTimeRulePicture& picture) {
    // The whole rule is filled first, so every line and label below is drawn over a clean
    // background.
    canvas.SetBrush({look.Background, TBrushStyle::Solid, {}});
    canvas.FillRect({0, 0, picture.Size.cx, picture.Size.cy});
    canvas.SetFont(look.Font);
    canvas.SetPen({look.Lines, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.MoveTo(0, 0);
    canvas.LineTo(picture.Size.cx, 0);
    if (picture.Screen) {
        canvas.MoveTo(picture.AreaRight, 0);
        canvas.LineTo(picture.AreaRight, picture.Size.cy);
    }
    if (picture.HasRange) {
        // Widths are measured with the rule's font, which was set above. Empty texts get width 0
        // without asking the canvas.
        std::vector<int> widths(picture.Items.size());
        for (size_t i = 0; i < picture.Items.size(); ++i)
            widths[i] = picture.Items[i].Text.empty() ? 0 : canvas.TextExtent(picture.Items[i].Text).cx;
        // VisibleTimeLabels chooses which item indexes fit. The lambda only reads the widths
        // measured above, so no text is measured twice.
        for (int i : VisibleTimeLabels(picture.Items, [&](int i) { return widths[size_t(i)]; })) {
            const TTimeGridItem& item = picture.Items[size_t(i)];
            // Centres the label on RuleX. For example, RuleX 100 and width 30 put the text at x =
            // 85, 2 pixels below the top line.
            canvas.TextOut(item.RuleX - RoundToInt(widths[size_t(i)] / 2.0), 2, item.Text);
        }
    }
    if (picture.Cross)
        PaintCrossTimeLabel(canvas, picture.Size, *picture.Cross);
    // The drag marker is drawn only on screen, never when printing.
    if (picture.Screen && picture.DragLine)
        DrawTimeZoomMarker(canvas, picture.Size, picture.DragLine->first, picture.DragLine->second);
}

void PaintCrossTimeLabel(TCanvas& canvas, TSize size, const TCrossTimeLabel& cross) {
    canvas.SetBrush({cross.Fill, TBrushStyle::Solid, {}});
    canvas.SetFont(cross.Font);
    DrawBoxedText(canvas, {cross.Left, 2, cross.Left, size.cy}, cross.Text, cross.Border, cross.BorderWidth);
}

void DrawTimeTicks(TCanvas& canvas, const TTimeRuleLook& look, std::span<const TTimeGridItem> items,
                   int bottom, const std::function<int(int)>& toPane) {
    // The caller's brush and pen are saved here and put back at the end, so the canvas state is
    // unchanged afterwards.
    const TBrush brush = canvas.Brush();
    const TPen pen = canvas.Pen();
    canvas.SetBrush({look.Background, TBrushStyle::Solid, {}});
    canvas.SetPen({look.Lines, TPenStyle::Solid, 1, TPenMode::Copy});
    for (const TTimeGridItem& item : items) {
        // An empty toPane leaves the item's x as it is.
        const int x = toPane ? toPane(item.X) : item.X;
        canvas.MoveTo(x, bottom - TickLength);
        canvas.LineTo(x, bottom);
    }
    canvas.SetBrush(brush);
    canvas.SetPen(pen);
}

void DrawBoxedText(TCanvas& canvas, TRect r, const std::string& text, TColor color, int borderWidth) {
    // The border is at least 1 wide, and half of it shifts the box. With borderWidth 2 and text 40
    // wide: top moves down by 1, left = Left − 20 − 1 − 2 = Left − 23, right = left + 40 + 2 + 4 =
    // Left + 23. The box is therefore centred on the given left.
    const int w = std::max(1, borderWidth);
    const double half = w / 2.0;
    const int textWidth = canvas.TextExtent(text).cx;
    r.Top += static_cast<int>(std::trunc(half));
    r.Left = r.Left - RoundToInt(textWidth / 2.0) - RoundToInt(half) - 2;
    r.Right = r.Left + textWidth + w + 4;
    // The bottom is pushed to 65535, so the frame's lower edge lies below the rule and only the
    // top and sides fall within it.
    r.Bottom = 65535;
    TPen pen = canvas.Pen();
    canvas.SetPen({color, TPenStyle::Solid, w, TPenMode::Copy});
    canvas.Rectangle(r);
    // The text starts one pixel inside the border. With half = 1.0 it sits 1 pixel below the top.
    canvas.TextOut(r.Left + w + 1, r.Top + RoundToInt(half + 0.1), text);
    // The saved pen is restored at width 1, whatever its width was before.
    pen.Width = 1;
    canvas.SetPen(pen);
}

void DrawTimeZoomMarker(TCanvas& canvas, TSize size, int startX, int endX) {
    canvas.SetBrush({clWhite, TBrushStyle::Clear, {}});
    // NotXor drawing means a second call with the same x values erases the marker.
    canvas.SetPen({clBlack, TPenStyle::Solid, 1, TPenMode::NotXor});
    canvas.MoveTo(startX, 0);
    canvas.LineTo(startX, size.cy);
    canvas.MoveTo(endX, 0);
    canvas.LineTo(endX, size.cy);
    // The horizontal line runs from the start to the rule's right edge when the drag went right,
    // to its left edge when it went left, and is skipped when the drag has no length.
    if (endX != startX) {
        canvas.MoveTo(startX, size.cy / 2);
        canvas.LineTo(endX > startX ? size.cx : 0, size.cy / 2);
    }
}

std::string CrossTimeText(const std::string& statusText, std::span<const TTimeGridItem> items, int x) {
    // "  " marks a status line with no time of its own; any other status text is used, cut to 14
    // characters.
    if (statusText != "  ")
        return statusText.substr(0, 14);
    const TTimeGridItem* before = nullptr;
    const TTimeGridItem* after = nullptr;
    // before ends as the last item left of x; after is the first item at or right of x.
    for (const TTimeGridItem& item : items) {
        if (item.RuleX < x)
            before = &item;
        else if (!after)
            after = &item;
    }
    if (!before && !after)
        return {};
    // When only one neighbour exists, its time is used as it is.
    TDateTime t = before ? before->Time : after->Time;
    // This interpolates linearly. Before at RuleX 100 and after at RuleX 200 with x = 150 gives
    // before's time plus half the span between them. Equal RuleX values are skipped so there is no
    // division by zero.
    if (before && after && after->RuleX != before->RuleX)
        t += (after->Time - before->Time) * (x - before->RuleX) / (after->RuleX - before->RuleX);
    return FormatDateTime("mm/dd/yyyy hh:nn", t);
}

} // namespace korvane

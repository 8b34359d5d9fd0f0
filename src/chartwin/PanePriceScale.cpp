// The price grid of a pane's price axis and the price scale at its right edge.
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ScreenConstants.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PaneOverlays.h"
#include "core/FloatText.h"
#include "core/Rounding.h"
#include "settings/DrawingGlobals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace korvane {

namespace {
constexpr int RulesFont = 0;
// An index that is a multiple of this is a major step: with a minor step of 1 from 90, the majors
// are 90, 95, 100 and so on.
constexpr int MinorStepsPerMajor = 5;

// trunc(log10(x)), taken with a small tolerance: in doubles 1.3 - 1.2 is 0.10000000000000009,
// whose logarithm lies just above -1 and would truncate to 0.
int TruncLog10(double x) {
    const double l = std::log10(x);
    const double nearest = std::round(l);
    // Within 1e-9 of an integer the integer wins; otherwise trunc goes toward zero, so 0.05 (log
    // -1.30) gives -1.
    if (std::fabs(l - nearest) < 1e-9)
        return static_cast<int>(nearest);
    return static_cast<int>(std::trunc(l));
}

double RoundTo(double v, double unit) {
    // Rounds half to even in units: RoundTo(125, 10) takes 12.5 to 12 and answers 120.
    return static_cast<double>(RoundHalfEven(v / unit)) * unit;
}

// Fixed-point text of v with `digits` decimals; a value that rounds to zero has no sign.
std::string GridLabel(double v, int digits) {
    std::string s = FormatFixed(v, 20, std::clamp(digits, 0, 20));
    // Only a sign with zeros and separators is left, so "-0.00" becomes "0.00".
    if (s.front() == '-' && s.find_first_not_of("-0.,") == std::string::npos)
        s.erase(0, 1);
    return s;
}
} // namespace

// Bounds are rounded to a tenth of the range's power of ten and pushed out to cover the data; the
// minor step is two powers below their span, giving 100 to under 1000 steps. For 95 to 212: coarse
// 10, Top 210 then 220, Bottom 10 then 100 then 90, minor step 1.
TPriceGridStep ComputePriceGridStep(double visibleMin, double visibleMax) {
    TPriceGridStep r;
    const double range = std::fabs(visibleMax - visibleMin);
    // For a zero, NaN or infinite range the bounds are the data as given; a zero range gives a
    // zero step, on which BuildPriceGrid stops.
    if (!(range > 0) || !std::isfinite(range)) {
        r.Top = visibleMax;
        r.Bottom = visibleMin;
        r.MinorStep = (visibleMax - visibleMin) / 20;
        return r;
    }
    const int k = TruncLog10(range);
    const double coarse = std::pow(10.0, k - 1);
    r.Top = RoundTo(visibleMax, coarse);
    r.Bottom = RoundTo(visibleMin, coarse);
    // Rounding leaves noise in the last bits: a bound within it of the data counts as on it.
    const double noise = coarse * 1e-9;
    while (r.Bottom > visibleMin + noise)
        r.Bottom -= coarse;
    while (r.Top < visibleMax - noise)
        r.Top += coarse;
    r.Exponent = TruncLog10(std::fabs(r.Top - r.Bottom)) - 2;
    r.MinorStep = std::pow(10.0, r.Exponent);
    return r;
}

void TGrFrame::BuildPriceGrid(bool, int height) {
    TGraphicsSet* set = FirstGraphicsSet();
    if ((Kind() & 0xFFFF) == panekind::TradingSystem || !set)
        return;
    TVGridDescr& axis = set->PriceAxis();
    if (!axis.RangeSet())
        return;
    labelDigits_ = set->PriceDigits;
    axis.SetLength(PlotLength(height, axis));
    grid_.clear();

    const double vmin = axis.Origin();
    const double vmax = vmin + axis.Span();
    const TPriceGridStep step = ComputePriceGridStep(vmin, vmax);
    // A non-price pane with a fine step takes its decimals from it: an exponent of -3 gives three.
    // The price pane keeps the set's PriceDigits.
    if (Kind() != panekind::Price && step.Exponent < 0)
        labelDigits_ = -step.Exponent;
    if (!(step.MinorStep > 0))
        return;

    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    TQtCanvas canvas(painter);
    canvas.SetFont(GetChartFont(RulesFont));
    const int h = canvas.TextExtent("99|").cy;
    painter.end();
    // This is half the height, rounded half to even: 13 gives 6 and 15 gives 8. PriceLabelTop and
    // PaintPriceScale read both values.
    const int half = static_cast<int>(RoundHalfEven(h / 2.0));
    textHalf_ = half;
    textHeight_ = h;

    const double upp = axis.TimeScale();
    bool dense = false, crowded = true;
    int s = 1;
    if (upp > 0 && std::isfinite(upp)) {
        // A value step divided by upp gives its pixels. Dense means a minor step is below the
        // screen threshold; crowded means a label plus gap (h + half + 1) does not fit in one
        // minor step. A zero or non-finite upp leaves the grid sparse but crowded, with every
        // major labelled.
        const double minorPixels = std::trunc(step.MinorStep / upp);
        dense = minorPixels < ScrnConst().Threshold;
        crowded = h + half + 1 > minorPixels;
        s = 255;
        // s is the fewest major steps spanning more than h + half pixels, capped at 255. With h
        // 13, half 6 and majors 8 pixels apart, 24 > 19 gives s = 3.
        for (int k = 1; k <= 255; ++k) {
            const double f = std::trunc(MinorStepsPerMajor * step.MinorStep * k / upp);
            if (!std::isfinite(f)) {
                s = k;
                break;
            }
            if (f > h + half) {
                s = k;
                break;
            }
        }
    }

    // The counter counts down over majors from s. The major that finds it at s is labelled, so the
    // first major gets a label and then every s-th after it.
    int counter = s;
    int index = 0;
    // Count steps rather than add them up, so that the values stay on the grid.
    const double limit = step.Top + step.MinorStep;
    for (double v = step.Bottom; v < limit; v = step.Bottom + ++index * step.MinorStep) {
        if (index > 100000)
            break;
        const bool major = index % MinorStepsPerMajor == 0;
        TPaneGridItem item;
        item.Value = v;
        item.Major = major;
        // In a dense grid only majors appear, and every s-th of them gets a tick, a label and a
        // line. In a grid that is not crowded, every step gets ticks and a label, with lines only
        // on majors. Otherwise minors get a short tick and majors a long one, with every s-th
        // major labelled and lined.
        if (dense) {
            if (!major)
                continue;
            if (counter <= 0)
                counter = s;
            const bool shown = counter == s;
            --counter;
            if (!shown)
                continue;
            item.MajorTick = item.ShowLabel = item.GridLine = true;
        } else if (!crowded) {
            item.MinorTick = item.MajorTick = item.ShowLabel = true;
            item.GridLine = major;
        } else if (!major) {
            item.MinorTick = true;
        } else {
            item.MajorTick = true;
            if (counter <= 0)
                counter = s;
            item.ShowLabel = item.GridLine = counter == s;
            --counter;
        }
        try {
            item.Row = axis.ValueToPixel(v);
        } catch (const EscaleException&) {
            continue; // a broken scale shows no grid line there
        }
        item.Label = GridLabel(v, labelDigits_);
        grid_.push_back(std::move(item));
    }

    // Items come bottom first; the "top" is the end of the list.
    for (size_t i = grid_.size(); i-- > 1;)
        if (grid_[i].Label == grid_[i - 1].Label && !grid_[i].Major)
            grid_.erase(grid_.begin() + static_cast<std::ptrdiff_t>(i));
    // The pass above drops minor items whose label repeats the one below, such as 1.201 to 1.204
    // all shown as 1.20 above 1.200. Of any equal pair left, only the upper item stays.
    for (size_t i = 1; i < grid_.size();) {
        if (grid_[i].Label == grid_[i - 1].Label)
            grid_.erase(grid_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        else
            ++i;
    }
    // The top item goes when its gap to the next differs from the gap below by more than 2 pixels:
    // gaps 20 and 12 drop it, while 13 and 12 keep it.
    const size_t n = grid_.size();
    if (n >= 3) {
        const int gapTop = std::abs(grid_[n - 1].Row - grid_[n - 2].Row);
        const int gapNext = std::abs(grid_[n - 2].Row - grid_[n - 3].Row);
        if (std::abs(gapTop - gapNext) > 2)
            grid_.pop_back();
    }
    // The host is asked to fit the price scale to the width the new labels need.
    if (host_)
        host_->FitPriceScaleTo(PriceScaleWidthForLabels(*this));
}

// Rows outside the pane get no label; others are centred on the row and kept inside it. With
// height 300, text 13 and half 6, row 2 gives 0 and row 298 gives 287.
std::optional<int> TGrFrame::PriceLabelTop(const TPaneGridItem& item, int height) const {
    if (item.Row < 0 || item.Row >= height)
        return std::nullopt;
    // A label half over the scale's end would be cut by the next pane or the time rule.
    return std::max(0, std::min(item.Row - textHalf_, height - textHeight_));
}

// Takes the widest label by character count, with each digit turned into the font's widest digit,
// plus 2 pixels on each side. Price panes also need room for the last-price box.
int PriceScaleWidthForLabels(const TGrFrame& pane) {
    constexpr int LabelLeft = 2, LongTick = 6, LastPriceBorder = 15, LastPriceFont = 1;
    std::string widest;
    for (const TPaneGridItem& item : pane.PriceGrid())
        if (item.Label.size() > widest.size())
            widest = item.Label;
    if (widest.empty())
        return 0;
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    TQtCanvas canvas(painter);
    const auto width = [&](const TFontDesc& font) {
        canvas.SetFont(font);
        char digit = '0';
        for (char d = '1'; d <= '9'; ++d)
            if (canvas.TextExtent(std::string(1, d)).cx > canvas.TextExtent(std::string(1, digit)).cx)
                digit = d;
        std::string text = widest;
        for (char& c : text)
            if (c >= '0' && c <= '9')
                c = digit;
        return canvas.TextExtent(text).cx;
    };
    const int labels = LabelLeft + width(pane.GetChartFont(RulesFont)) + 2;
    if (!IsPriceKind(pane.Kind()))
        return labels;
    // The box of DrawPriceLabelBox: its text starts a border width after the box's left edge.
    const int border = std::max(1, static_cast<int>(pane.GetChartInt(LastPriceBorder)));
    const int box = LongTick / 2 + border / 2 + border + width(pane.GetChartFont(LastPriceFont)) + 2;
    return std::max(labels, box);
}

// The background, left rule and grid labels go into scaleBase_. It is rebuilt only when the key
// (size, colours, font, and each shown label's top and text) changes. Each call copies it into
// scaleBuffer_, and the overlays paint the price boxes on that copy.
void TGrFrame::PaintPriceScale(bool print, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    TBrush brush;
    brush.Color = GetChartColor(ChartColorSlot::RulesBackground);
    TPen pen;
    pen.Color = GetChartColor(ChartColorSlot::RulesForeground);
    TFontDesc font = GetChartFont(RulesFont);
    // On a print in print mode 1 the labels are black.
    if (print && PrintMode() == 1)
        font.Color = clBlack;
    TGraphicsSet* set = FirstGraphicsSet();
    const bool labels = (Kind() & 0xFFFF) != panekind::TradingSystem && set && set->PriceAxis().RangeSet();
    std::string key = std::to_string(width) + ',' + std::to_string(height) + ',' +
                      std::to_string(brush.Color) + ',' + std::to_string(pen.Color) + ',' + font.Name + ',' +
                      std::to_string(font.Size) + std::to_string(font.Bold) + std::to_string(font.Italic) +
                      std::to_string(font.Underline) + std::to_string(font.StrikeOut) + ',' +
                      std::to_string(font.Color) + ',' + std::to_string(font.Charset);
    // The shown labels with their top rows.
    std::vector<std::pair<int, const std::string*>> shown;
    if (labels)
        for (const TPaneGridItem& item : grid_)
            if ((item.Major ? item.MajorTick : item.MinorTick) && item.ShowLabel)
                if (const std::optional<int> top = PriceLabelTop(item, height)) {
                    shown.emplace_back(*top, &item.Label);
                    key += '|' + std::to_string(*top) + ':' + item.Label;
                }
    if (key != scaleBaseKey_ || scaleBase_.size() != QSize(width, height)) {
        scaleBase_ = QImage(width, height, QImage::Format_RGB32);
        QPainter painter(&scaleBase_);
        TQtCanvas canvas(painter);
        canvas.SetBrush(brush);
        canvas.SetPen(pen);
        canvas.SetFont(font);
        canvas.FillRect({0, 0, width, height});
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, height);
        for (const auto& [top, text] : shown)
            canvas.TextOut(2, top, *text);
        scaleBaseKey_ = std::move(key);
    }
    if (scaleBuffer_.size() != scaleBase_.size())
        scaleBuffer_ = QImage(width, height, QImage::Format_RGB32);
    // Both images are RGB32 of one size, so the bytes copy as they lie.
    std::memcpy(scaleBuffer_.bits(), scaleBase_.constBits(), static_cast<size_t>(scaleBase_.sizeInBytes()));
    if (!labels)
        return;
    QPainter painter(&scaleBuffer_);
    TQtCanvas canvas(painter);
    canvas.SetBrush(brush);
    canvas.SetPen(pen);
    canvas.SetFont(font);
    overlays_->PaintPriceScaleBoxes(canvas, width, height);
}

void TGrFrame::RepaintPriceScale() {
    if (rightPaint_->width() <= 0 || rightPaint_->height() <= 0)
        return;
    PaintPriceScale(false, rightPaint_->width(), rightPaint_->height());
    rightPaint_->update();
}

} // namespace korvane

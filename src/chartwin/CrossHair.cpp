/*
 * Provides a pane's crosshair and its measuring tag between two points. An event filter on the
 * pane's chart area reports hover and pointer moves to the body, and tracks presses and double
 * clicks. Showing or hiding a line only flips a flag and invalidates a 3-pixel strip; PaintOver
 * then xors the lines into copies of the dirty parts of the clean picture. StartCrossHairPress
 * sets the anchor and installs either a measuring move handler or a grab, along with the mouse-up
 * handler that ends the press. The look comes from program options, or from an override set for
 * tests.
 */
#include "chartwin/CrossHair.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/PriceView.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneMouseGeometry.h"
#include "core/FloatText.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// A tag's text measured with its font on a scratch picture.
TSize TextSize(const TFontDesc& font, const std::string& text) {
    // A 1x1 picture is enough because only text extents are measured. The image is kept between
    // calls.
    static QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TQtCanvas canvas(painter);
    canvas.SetFont(font);
    return canvas.TextExtent(text);
}

QRect ToQRect(const TRect& r) {
    // Right and Bottom are converted into a width and a height: {10,5,40,20} becomes x 10, y 5,
    // width 30, height 15.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
} // namespace

namespace {
// When set, this override replaces the program options' look.
std::optional<TCrossLook> testLook;
}

void SetCrossLookForTests(std::optional<TCrossLook> look) {
    testLook = std::move(look);
}

// A set override wins. Without program options the defaults are used. The stored line style is
// clamped into 0..InsideFrame, so out-of-range values still give a valid pen style. The default
// label font is kept when the options hold none.
TCrossLook CrossLook() {
    if (testLook)
        return *testLook;
    TCrossLook look;
    const TProgramOptions* options = ProgramOptions();
    if (!options)
        return look;
    const auto& c = options->Crosshair;
    look.Vertical = c.VLine;
    look.Horizontal = c.HLine;
    look.TimeLabel = c.VLabel;
    look.PriceLabel = c.HLabel;
    look.Color = c.LineColor;
    look.Style = static_cast<TPenStyle>(std::clamp(c.LineStyle, 0, int(TPenStyle::InsideFrame)));
    look.LabelFill = c.LabelColor;
    look.LabelBorder = c.LabelBorderColor;
    look.LabelBorderWidth = c.LabelBorderStyle;
    if (c.LabelFont)
        look.LabelFont = *c.LabelFont;
    return look;
}

// Bars 12, Points 35 and PriceText "1.23450" give " 12 / 35 / 1.23450 " on a price pane and " 12 "
// elsewhere. Absent points leave an empty field: " 12 /  / 1.23450 ".
std::string MeasureText(const TMeasureValues& values, bool pricePane) {
    std::string text = " " + std::to_string(values.Bars) + " ";
    if (pricePane)
        text += "/ " + (values.Points ? std::to_string(*values.Points) : std::string()) + " / " +
                values.PriceText + " ";
    return text;
}

// Negative digit counts print with no decimals.
std::string MeasurePriceText(double price, int digits) {
    return FormatFixed(price, 15, std::max(0, digits));
}

// The box sits at the end point, on the side away from the anchor. For anchor (10,50), end (40,20)
// and text 30x12, the box is Left 40, Right 70, Top 8, Bottom 20. When the x values are equal the
// box goes left; when the y values are equal it goes above.
TRect MeasureTagBox(TPoint anchor, TPoint end, TSize text) {
    TRect box;
    if (end.x > anchor.x) {
        box.Left = end.x;
        box.Right = end.x + text.cx;
    } else {
        box.Left = end.x - text.cx;
        box.Right = end.x;
    }
    if (anchor.y < end.y) {
        box.Top = end.y;
        box.Bottom = end.y + text.cy;
    } else {
        box.Top = end.y - text.cy;
        box.Bottom = end.y;
    }
    return box;
}

// Parented to the pane, so it is destroyed with it. Only the pane's chart area is filtered.
TcrossDescriptor::TcrossDescriptor(TGrFrame& pane) : QObject(&pane), pane_(pane) {
    pane.ChartArea()->installEventFilter(this);
}

// With a body, a tool mode in any pane counts; otherwise only this pane's own drawing mode counts.
bool TcrossDescriptor::IsDrawingToolActive() const {
    TGrFrameSet* body = pane_.Body();
    return body ? body->AnyPaneInToolMode() : pane_.Mouse().DrawingMode();
}

bool TcrossDescriptor::IsCrossHairOn() const {
    return pane_.Body() && pane_.Body()->CrossHairOn();
}

bool TcrossDescriptor::IsMouseInChart() const {
    return pane_.Body() && pane_.Body()->MouseInChart;
}

bool TcrossDescriptor::HoveredHere() const {
    return pane_.Body() && pane_.Body()->HoveredPane() == &pane_;
}

// The vertical line is drawn in every pane, while the horizontal line is drawn only in the hovered
// pane.
void TcrossDescriptor::EraseLines() {
    if (IsDrawingToolActive() || !IsCrossHairOn() || !IsMouseInChart())
        return;
    const TCrossLook look = CrossLook();
    if (look.Vertical)
        HideVertical();
    if (look.Horizontal)
        HideHorizontal();
}

void TcrossDescriptor::DrawLines() {
    if (IsDrawingToolActive() || !IsCrossHairOn() || !IsMouseInChart())
        return;
    const TCrossLook look = CrossLook();
    if (look.Vertical)
        ShowVertical();
    if (look.Horizontal && HoveredHere())
        ShowHorizontal();
}

// Invalidates the 3-pixel strip centred on the current Position. Callers must invalidate before
// moving Position, or the old line's pixels are never repainted.
void TcrossDescriptor::UpdateStrip(bool vertical) {
    QWidget* area = pane_.ChartArea();
    const TPoint p = ClientPosition();
    if (vertical)
        area->update(p.x - 1, 0, 3, area->height());
    else
        area->update(0, p.y - 1, area->width(), 3);
}

// The flag check keeps a repeated show from invalidating again.
void TcrossDescriptor::ShowVertical() {
    if (VerticalDrawn)
        return;
    VerticalDrawn = true;
    UpdateStrip(true);
}

void TcrossDescriptor::HideVertical() {
    if (!VerticalDrawn)
        return;
    VerticalDrawn = false;
    UpdateStrip(true);
}

void TcrossDescriptor::ShowHorizontal() {
    if (HorizontalDrawn)
        return;
    HorizontalDrawn = true;
    UpdateStrip(false);
}

void TcrossDescriptor::HideHorizontal() {
    if (!HorizontalDrawn)
        return;
    HorizontalDrawn = false;
    UpdateStrip(false);
}

// The lines are hidden at the old Position first, so the old strips repaint clean. Position then
// moves, and showing invalidates the new strips.
void TcrossDescriptor::MoveTo(QPoint screen) {
    if (IsDrawingToolActive() || !IsCrossHairOn())
        return;
    const TCrossLook look = CrossLook();
    const bool here = HoveredHere();
    // The old lines' strips repaint without them, the new ones with them.
    if (look.Vertical)
        HideVertical();
    if (look.Horizontal)
        HideHorizontal();
    Position = screen;
    if (look.Vertical)
        ShowVertical();
    if (look.Horizontal && here)
        ShowHorizontal();
    // Only the pane under the pointer labels its price; the one it left repaints its scale
    // when the hover moves (TGrFrameSet::SetHoveredPane).
    if (look.PriceLabel && here)
        pane_.PriceScale()->update();
}

// Position holds screen coordinates; this converts it to chart-area coordinates.
TPoint TcrossDescriptor::ClientPosition() const {
    const QPoint p = pane_.ChartArea()->mapFromGlobal(Position);
    return {p.x(), p.y()};
}

// Walks the clipped line one pixel at a time, stepping a row for vertical strips. It only works on
// 32-bit images, and the Clear style draws nothing. XOR with a mask that has no alpha bits flips
// colour and leaves alpha alone.
void XorLine(QImage& image, const QRect& strip, TColor pen, TPenStyle style, int phase) {
    const QRect line = strip.intersected(image.rect());
    if (style == TPenStyle::Clear || line.isEmpty() || image.depth() != 32)
        return;
    // The cosmetic patterns of the other lines' pen styles, in pixels on and off.
    static const std::vector<int> Solid{1}, Dash{4, 2}, Dot{1, 2}, DashDot{4, 2, 1, 2},
        DashDotDot{4, 2, 1, 2, 1, 2};
    const std::vector<int>& pattern = style == TPenStyle::Dash         ? Dash
                                      : style == TPenStyle::Dot        ? Dot
                                      : style == TPenStyle::DashDot    ? DashDot
                                      : style == TPenStyle::DashDotDot ? DashDotDot
                                                                       : Solid;
    // The pattern period is the sum of its entries: Dash 6, DashDot 9, Solid 1.
    int period = 0;
    for (int n : pattern)
        period += n;
    const QColor q = ChartQColor(pen);
    const QRgb mask = qRgb(q.red(), q.green(), q.blue()) & 0x00FFFFFF;
    // A strip exactly one pixel wide is taken as vertical; any other width is treated as
    // horizontal.
    const bool vertical = strip.width() == 1;
    const int length = vertical ? line.height() : line.width();
    // Clipped pixels still count for the pattern.
    const int skipped = vertical ? line.top() - strip.top() : line.left() - strip.left();
    // bytesPerLine / 4 is one row in 32-bit pixels.
    const qsizetype stride = vertical ? image.bytesPerLine() / 4 : 1;
    QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(line.top())) + line.left();
    for (int i = 0; i < length; ++i, pixel += stride) {
        // On while the position falls in an even entry of the pattern.
        int at = (i + skipped + phase) % period;
        size_t entry = 0;
        // With Dash {4,2} and at 5, the loop ends at entry 1 with at 1, so the pixel stays off;
        // with at 3 it ends at entry 0, so the pixel is on.
        while (at >= pattern[entry]) {
            at -= pattern[entry];
            ++entry;
        }
        if (entry % 2 == 0)
            *pixel ^= mask;
    }
}

// The copy is converted to RGB32 so XorLine accepts it. The pattern is counted from the strip's
// own start.
QImage XorStrip(const QImage& picture, const QRect& strip, TColor pen, TPenStyle style, int phase) {
    QImage out = picture.copy(strip).convertToFormat(QImage::Format_RGB32);
    XorLine(out, out.rect(), pen, style, phase);
    return out;
}

// The xor mask is the background colour xor the look's colour, so a background pixel turns exactly
// into the line colour: bg ^ (bg ^ c) = c. Dirty rectangles that no line crosses are copied
// unchanged.
void TcrossDescriptor::PaintOver(QPainter& painter, const QImage& picture, const QRegion& dirty) {
    const bool lines = (VerticalDrawn || HorizontalDrawn) && !IsDrawingToolActive() && IsCrossHairOn();
    const TCrossLook look = lines ? CrossLook() : TCrossLook();
    const TColor pen = lines ? pane_.GetChartColor(ChartColorSlot::BackColor) ^ look.Color : 0;
    const TPoint p = lines ? ClientPosition() : TPoint{};
    for (const QRect& rect : dirty) {
        const QRect r = rect.intersected(picture.rect());
        if (r.isEmpty())
            continue;
        const bool vertical = lines && VerticalDrawn && p.x >= r.left() && p.x <= r.right();
        const bool horizontal = lines && HorizontalDrawn && p.y >= r.top() && p.y <= r.bottom();
        // The clean pixels (a copy drawn whole blits faster than a part of the picture) with the
        // lines xor-ed in, their patterns counted from the lines' ends; one rectangle at a time:
        // under a clip of several the raster engine goes span by span (and a tall strip
        // through its thread pool) where under one it copies rows.
        QImage patch = picture.copy(r);
        if (vertical)
            XorLine(patch, QRect(p.x - r.left(), -r.top(), 1, picture.height()), pen, look.Style);
        if (horizontal)
            XorLine(patch, QRect(-r.left(), p.y - r.top(), picture.width(), 1), pen, look.Style);
        painter.setClipRect(r);
        painter.drawImage(r.topLeft(), patch);
    }
    // Clipping is switched off so the tag can paint wherever it lies.
    painter.setClipping(false);
    if (TagDrawn) {
        TQtCanvas canvas(painter);
        PaintMeasureTag(canvas);
    }
}

TMeasureValues TcrossDescriptor::Measure() const {
    TMeasureValues values;
    TGrFrameSet* body = pane_.Body();
    TGraphicsScreen* model = body ? body->ChartModel() : nullptr;
    if (!model)
        return values;
    const int32_t instrumentId = model->InstrumentId();
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    TGraphicsView* view = pane_.GetGraphicsView();
    if (view && view->Active && view->CurrentRates() && instrument) {
        const TVGridDescr* axis = view->CurrentRateLine().PriceAxis();
        if (!axis)
            axis = &pane_.FirstGraphicsSet()->PriceAxis();
        const double p1 = RoundToPipsById(instrumentId, axis->PixelToValue(Anchor.y));
        const double p2 = RoundToPipsById(instrumentId, axis->PixelToValue(End.y));
        values.Points = std::llround(std::fabs(p2 - p1) * std::pow(10.0, instrument->Digits()));
        values.PriceText = MeasurePriceText(p2, instrument->Digits());
    }
    // The bars nearest to either end among the visible bars of the chart's candle view; a later
    // bar takes over only when strictly nearer.
    if (TSSGraphicsView* candles = model->CandleView(); candles && pane_.TimeAxis()) {
        const TGridDescriptor& time = *pane_.TimeAxis();
        const std::vector<TData*> bars =
            candles->CandlesInTimeRange(time.Origin(), time.Origin() + time.Span());
        // With no visible bars this returns 0 for both ends, so Bars stays 0.
        auto nearest = [&](int x) {
            int best = 0;
            int bestDistance = -1;
            for (size_t i = 0; i < bars.size(); ++i) {
                const int d = std::abs(time.ValueToPixel(bars[i]->AxisTime) - x);
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(i);
                }
            }
            return best;
        };
        // Bars is the difference of the two ends' indices: ends nearest bars 3 and 10 give 7.
        values.Bars = std::abs(nearest(End.x) - nearest(Anchor.x));
    }
    return values;
}

void TcrossDescriptor::LayOutTag() {
    // Must run before painting so that Text and TextBox match the current ends. The text size is
    // measured with the label font.
    Text = MeasureText(Measure(), IsPriceKind(pane_.Kind()));
    TextBox = MeasureTagBox(Anchor, End, TextSize(CrossLook().LabelFont, Text));
}

// The canvas's pen, brush and font are restored at the end, so the caller's painting is
// unaffected.
void TcrossDescriptor::PaintMeasureTag(TCanvas& canvas) {
    if (!MeasuringMode)
        return;
    const TCrossLook look = CrossLook();
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc font = canvas.Font();
    // Drawn over the clean picture on every repaint, the line needs no xor to go again; a raster
    // op would also clear the alpha of the window's picture.
    canvas.SetPen({look.Color, look.Style, 0, TPenMode::Copy});
    canvas.MoveTo(Anchor.x, Anchor.y);
    canvas.LineTo(End.x, End.y);
    canvas.SetFont(look.LabelFont);
    canvas.SetBrush({look.LabelFill, TBrushStyle::Solid, {}});
    canvas.SetPen({look.LabelBorder, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.Rectangle(TextBox);
    canvas.TextOut(TextBox.Left, TextBox.Top, Text);
    // The frame is offset by half the border width so the thick pen straddles a line just outside
    // the box. Width 0 draws no extra frame.
    const int b = look.LabelBorderWidth;
    if (b > 0) {
        canvas.SetPen({look.LabelBorder, TPenStyle::Solid, b, TPenMode::Copy});
        const int h = b / 2;
        const TPoint frame[] = {{TextBox.Left - h, TextBox.Top - h},
                                {TextBox.Right + h, TextBox.Top - h},
                                {TextBox.Right + h, TextBox.Bottom + h},
                                {TextBox.Left - h, TextBox.Bottom + h},
                                {TextBox.Left - h, TextBox.Top - h}};
        canvas.Polyline(frame);
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    canvas.SetFont(font);
}

void TcrossDescriptor::UpdateTag() {
    // Invalidates both the tag box, grown by the border width plus one, and the span between
    // anchor and end, so the tag and the measuring line repaint whether they are being drawn or
    // removed.
    const int grow = CrossLook().LabelBorderWidth + 1;
    const TRect span = NormalisedRect(Anchor, End);
    QWidget* area = pane_.ChartArea();
    area->update(ToQRect(TextBox).adjusted(-grow, -grow, grow + 1, grow + 1));
    area->update(ToQRect(span).adjusted(-1, -1, 2, 2));
}

void TcrossDescriptor::DrawMeasureTag() {
    if (TagDrawn)
        return;
    // The tag is laid out before TagDrawn is set, so the invalidated box is the new one.
    LayOutTag();
    TagDrawn = true;
    UpdateTag();
}

void TcrossDescriptor::EraseMeasureTag() {
    if (TagDrawn)
        TagDrawn = false;
    UpdateTag();
}

void TcrossDescriptor::SetMeasureAnchor(int x, int y) {
    // Anchor and end start equal, so the measure is empty until the first move.
    Anchor = End = {x, y};
}

void TcrossDescriptor::MeasureMouseMove(uint8_t, int x, int y) {
    // While pressed, the old tag's area is invalidated before End moves; afterwards the new tag is
    // laid out and drawn, but only in the hovered pane.
    if (Pressed)
        EraseMeasureTag();
    End = {x, y};
    if (HoveredHere() && Pressed) {
        DrawMeasureTag();
        pane_.Mouse().SetCursor(chartcursor::Cross);
    }
}

void TcrossDescriptor::CrossHairMouseUp(int, uint8_t, int, int) {
    TPaneMouse& mouse = pane_.Mouse();
    // A swallowed mouse-up only clears the flag and leaves every other state as it was.
    if (mouse.SwallowNextUp) {
        mouse.SwallowNextUp = false;
        return;
    }
    ShiftState = 0;
    EraseMeasureTag();
    mouse.FinishRubberBand();
    Pressed = false;
    // The cursor is restored only while the crosshair is on: a cross in measuring mode, a hand
    // otherwise.
    if (IsCrossHairOn())
        mouse.SetCursor(MeasuringMode ? chartcursor::Cross : chartcursor::HandMove);
}

void TcrossDescriptor::ToggleMeasuringMode() {
    MeasuringMode = !MeasuringMode;
    pane_.Mouse().SetCursor(MeasuringMode ? chartcursor::Cross : chartcursor::HandMove);
}

// Always returns false, so the chart area still gets every event after the body is told.
bool TcrossDescriptor::eventFilter(QObject* watched, QEvent* event) {
    TGrFrameSet* body = pane_.Body();
    if (watched != pane_.ChartArea() || !body)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        body->SetHoveredPane(&pane_);
        break;
    case QEvent::Leave:
        // Only the hovered pane's leave reports that the pointer left; a leave from any other pane
        // changes nothing.
        if (body->HoveredPane() == &pane_)
            body->PointerLeft();
        break;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (body->HoveredPane() != &pane_)
            body->SetHoveredPane(&pane_);
        // 8: the left button alone, a measuring drag.
        ShiftState = e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier ? 8 : 0;
        body->MoveCrossHair(e->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseButtonPress:
        // A press counts only for the left button and only while the crosshair is on.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && IsCrossHairOn())
            Pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        Pressed = false; // every mode's mouse-up ends the press
        break;
    case QEvent::MouseButtonDblClick:
        if (IsCrossHairOn())
            ToggleMeasuringMode();
        break;
    default:
        break;
    }
    return false;
}

// In measuring mode, the mouse handlers are replaced by a move handler that redraws the tag;
// otherwise a grab starts for dragging the chart. Both paths install the mouse-up handler. The
// lambdas hold the pane's crosshair by reference.
void TPaneMouse::StartCrossHairPress(int x, int y) {
    TcrossDescriptor& cross = pane_.CrossHair();
    cross.SetMeasureAnchor(x, y);
    if (cross.MeasuringMode) {
        SetCursor(chartcursor::Cross);
        ClearMouseHandlers();
        PaneMoveHandler = [&cross](uint8_t k, int px, int py) { cross.MeasureMouseMove(k, px, py); };
    } else {
        StartGrab(x, y);
        Repaint();
    }
    OnMouseUp = [&cross](int b, uint8_t k, int px, int py) { cross.CrossHairMouseUp(b, k, px, py); };
}

} // namespace korvane

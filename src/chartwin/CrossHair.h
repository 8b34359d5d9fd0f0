#pragma once
#include "chart/ChartCanvas.h"
#include "chartwin/TimeRulePaint.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QImage;
class QPainter;

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korvane {

class TGrFrame;
class TGrFrameSet;

// The cross-hair settings of the program options ("crossV", "crossH", "crossColor", "crossPS",
// the label options); every line off without options.
struct TCrossLook {
    bool Vertical = false, Horizontal = false;
    bool TimeLabel = false, PriceLabel = false;
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
    TColor LabelFill = clWhite, LabelBorder = clBlack;
    int LabelBorderWidth = 0;
    TFontDesc LabelFont;
};
TCrossLook CrossLook();
// Tests give the look without the program-wide options object; none reads the options again.
void SetCrossLookForTests(std::optional<TCrossLook> look);

// What the measuring tag tells: the bars between its ends and, on a price pane with a valid
// last price, the price points between them and the end price.
struct TMeasureValues {
    int Bars = 0;
    std::optional<int64_t> Points;
    std::string PriceText;
};
// " bars " and on a price pane "/ points / price " after it (empty values stay empty).
std::string MeasureText(const TMeasureValues& values, bool pricePane);
// The end price with the instrument's digits.
std::string MeasurePriceText(double price, int digits);
// The tag's text box of that size beyond the end point, in the direction of the drag.
TRect MeasureTagBox(TPoint anchor, TPoint end, TSize text);

// The cross-hair of one pane: a vertical line through the pointer in every pane of the chart and
// a horizontal one in the pane under the pointer, drawn in xor over the chart area's picture;
// and the measuring tag that a left drag draws from the press point while the cross-hair is on.
// Showing and hiding only mark a line drawn or not and repaint its strip, so showing twice
// draws once and hiding twice changes nothing. Watches the chart area for the pointer entering,
// moving and leaving, and for double clicks (which toggle measuring and grabbing). Owned by its
// pane (a child object); main thread.
class TcrossDescriptor : public QObject {
public:
    explicit TcrossDescriptor(TGrFrame& pane);

    // The gate of the lines: a drawing tool active on any pane, the chart's cross-hair switched
    // off or the pointer off the chart's panes keep them away.
    bool IsDrawingToolActive() const;
    bool IsCrossHairOn() const;
    bool IsMouseInChart() const;

    void EraseLines();
    void DrawLines();
    void ShowVertical();
    void HideVertical();
    void ShowHorizontal();
    void HideHorizontal();
    // This pane's part of a cross-hair move to a screen point.
    void MoveTo(QPoint screen);
    // The position in the chart area's coordinates.
    TPoint ClientPosition() const;

    // The dirty parts of the chart area: its clean picture with the lines xor-ed in (a pen of
    // background xor "crossColor", in "crossPS"), then the measuring tag.
    void PaintOver(QPainter& painter, const QImage& picture, const QRegion& dirty);

    // The measuring tag.
    TMeasureValues Measure() const;
    void PaintMeasureTag(TCanvas& canvas);
    void DrawMeasureTag();
    void EraseMeasureTag();
    void SetMeasureAnchor(int x, int y);
    void MeasureMouseMove(uint8_t keys, int x, int y);
    void CrossHairMouseUp(int button, uint8_t keys, int x, int y);
    void ToggleMeasuringMode();

    bool Pressed = false;
    TPoint Anchor{-100, -100};
    uint8_t ShiftState = 0; // 8: only the left button held, a measuring drag
    std::string Text;
    bool MeasuringMode = true;
    TPoint End{-100, -100};
    QPoint Position{-100, -100}; // screen coordinates
    bool VerticalDrawn = false, HorizontalDrawn = false;
    bool TagDrawn = false;
    TRect TextBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateStrip(bool vertical);
    void UpdateTag();
    // The text and box of the tag at the current ends.
    void LayOutTag();
    bool HoveredHere() const;

    TGrFrame& pane_;
};

// The pen xor-ed into a one-pixel-wide (or tall) strip of a 32-bit image where the style's
// pattern draws, the pattern starting `phase` pixels before the strip; the part of the strip
// outside the image is skipped but counted.
void XorLine(QImage& image, const QRect& strip, TColor pen, TPenStyle style, int phase = 0);
// A copy of that strip of the picture with the line xor-ed in.
QImage XorStrip(const QImage& picture, const QRect& strip, TColor pen, TPenStyle style, int phase = 0);

// The cross-hair's time on the time rule, at the first pane's vertical line; none while that
// line is not shown or "crossVLabel" is off.
std::optional<TCrossTimeLabel> CrossTimeLabel(TGrFrameSet& body, QWidget& rule,
                                              std::span<const TTimeGridItem> items);
// The cross-hair's price box on the price scale of the pane under the pointer ("crossHLabel").
void PaintCrossPriceLabel(TGrFrame& pane, TCanvas& canvas, int width);

} // namespace korvane

/*
 * Vertical and horizontal Fibonacci tools built on TBaseFibonachi, each holding one TOrtLine per
 * level. UpdateLevels places every line from the start and end points and the level's percent: at
 * times for the vertical tool and at prices for the horizontal one. It runs after loading, handle
 * moves and placement, so the lines follow the two points. The vertical tool moves only its end
 * point through a handle, while the horizontal tool moves either point. The horizontal tool also
 * keeps a tool alert with one slot per level, fed from the lines' prices, and saves its alert
 * attributes with the tool.
 */
#include "chart/FibonachiTools.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"
#include "core/XMLUtils.h"
#include "market/InstrumentContainer.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {

// Requires level i to have a line; both tools build and load only TOrtLine levels, which the cast
// relies on.
TOrtLine& OrtLineOf(const TBaseFibonachi& tool, int i) {
    return static_cast<TOrtLine&>(*tool.GetLevelLine(i));
}

} // namespace

// --- vertical -------------------------------------------------------------------------------

TVerticalFibonachi::TVerticalFibonachi(const TChartObjectContext& context, double time, double price)
    : TBaseFibonachi(context, time, price) {
    BuildLines();
}

std::unique_ptr<TVerticalFibonachi> TVerticalFibonachi::CreateFromXML(const TChartObjectContext& context,
                                                                      const pugi::xml_node& node) {
    auto tool = NewChartObject<TVerticalFibonachi>(context, 0.0, 0.0);
    // ReadFibonacciXML restores the points and percents, and UpdateLevels then moves each loaded
    // line to where they place it.
    tool->ReadFibonacciXML(context, node);
    tool->UpdateLevels();
    return tool;
}

const TFibonacciSlots& TVerticalFibonachi::Slots() const {
    // "fibVertical…": Color, Width, Style, Font, Checked0..15, Percent0..15, ExtRight, ExtLeft,
    // ShowConnector, ShowPercent (also the left label).
    static const TFibonacciSlots slots{86, 64, 67, 33, 69, 0, 119, 120, 123, -1, 126, -1, -1, -1, -1, -1, -1};
    return slots;
}

void TVerticalFibonachi::BuildLines() {
    for (int i = 0; i < LevelCount; ++i) {
        // Each level is a vertical TOrtLine in the line context; UpdateLevels sets its time.
        auto line = NewChartObject<TOrtLine>(LineContext(), 0.0, 0.0);
        line->Orientation = TOrtLine::TOrientation::Vertical;
        SetLevelLine(i, std::move(line));
    }
}

std::unique_ptr<TBg> TVerticalFibonachi::LoadLevelXML(const TChartObjectContext& context,
                                                      const pugi::xml_node& node) {
    return TOrtLine::CreateFromXML(context, node);
}

void TVerticalFibonachi::UpdateLevels() {
    // Levels project beyond the end point, away from the start, by their percent of the span. A
    // start of 10, an end of 20 and 61.8% give 26.18; 0% sits on the end and -100% on the start.
    // Indices without a line are skipped.
    for (int i = 0; i < LevelCount; ++i)
        if (TBg* line = GetLevelLine(i))
            static_cast<TOrtLine*>(line)->Time = EndX + GetLevelValue(i) * (EndX - StartX) / 100;
}

int TVerticalFibonachi::Middle() const {
    // The row for the connector and both handles is half the last clip's bottom, rounded half to
    // even, so 301 gives 150.
    return int(RoundHalfEven(LastClip().Bottom / 2.0));
}

void TVerticalFibonachi::PaintBody(TCanvas& canvas, const TPaintContext& context) {
    // The start line spans the whole pane height; the end point has no line of its own here.
    const int x = X(StartX), bottom = canvas.ClipRect().Bottom;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, bottom);
    if (context.Mode == TPenMode::NotXor || ShowConnector) {
        canvas.MoveTo(x, Middle());
        canvas.LineTo(X(EndX), Middle());
    }
}

void TVerticalFibonachi::PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) {
    const int x = X(OrtLineOf(*this, i).Time), bottom = canvas.ClipRect().Bottom;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, bottom);
    // Labels follow PercentLeft and are skipped while dragging in NotXor mode; the font and brush
    // set below are not restored.
    if (!PercentLeft || context.Mode == TPenMode::NotXor)
        return;
    canvas.SetFont(LabelFont(*this));
    ClearBrush(canvas);
    const std::string text = PercentText(GetLevelValue(i));
    // Turned a right angle clockwise: the text runs down the pane just right of its line.
    canvas.TextOutTurned(x + canvas.TextExtent(text).cy, 3, text, -900);
}

void TVerticalFibonachi::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    // A scale error skips only the two handles; the comment's handles are painted anyway.
    if (!LayerShown() || !TimeAxis())
        return;
    try {
        for (double x : {StartX, EndX})
            FrameHandle(canvas, HandleSquare(X(x), Middle()));
    } catch (const EscaleException&) {
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

// Returns 0 for the start handle, 1 for the end and -1 for none or on a scale error; the start is
// tested first.
int TVerticalFibonachi::HitTestHandle(TPoint p) {
    if (!TimeAxis())
        return -1;
    try {
        if (InHandleBox(p, {X(StartX), Middle()}))
            return 0;
        if (InHandleBox(p, {X(EndX), Middle()}))
            return 1;
    } catch (const EscaleException&) {
    }
    return -1;
}

void TVerticalFibonachi::MoveHandle(int handle, TPoint p) {
    // Only the end handle moves; handle 0 is found by HitTestHandle but ignored here.
    if (handle != 1 || !TimeAxis())
        return;
    EndX = TimeAxis()->PixelToValueF(p.x);
    UpdateLevels();
}

void TVerticalFibonachi::PlaceByMouse(int, double time, double price) {
    // The end follows the mouse unless the time lies before both the start and the current end.
    // With start 10 and end 20, time 15 moves the end there and time 5 leaves it. The price is
    // stored too, and the levels are refreshed either way.
    if (time >= EndX || time >= StartX) {
        EndX = time;
        EndY = price;
    }
    UpdateLevels();
}

TBg* TVerticalFibonachi::HitTest(TPoint p) {
    // The base's hit test goes first; after that, a point within HitTolerance pixels of the start
    // column hits at any height.
    if (TBg* hit = TBaseFibonachi::HitTest(p))
        return hit;
    if (!LayerOpen() || !TimeAxis())
        return nullptr;
    try {
        return std::abs(X(StartX) - p.x) <= ScrnConst().HitTolerance ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

void TVerticalFibonachi::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // The vertical tool has no alert, so only the Fibonacci data is written.
    WriteFibonacciXML(parent, corrector);
}

// --- horizontal -----------------------------------------------------------------------------

THorizontalFibonachi::THorizontalFibonachi(const TChartObjectContext& context, double time, double price)
    : TBaseFibonachi(context, time, price) {
    UseFibonacciAlertList();
    BuildLines();
}

std::unique_ptr<THorizontalFibonachi>
THorizontalFibonachi::CreateWithAlert(const TChartObjectContext& context, int32_t instrumentId,
                                      int32_t interval, TQuoteSide side, double time, double price) {
    // One alert slot per level.
    return NewToolWithAlert<THorizontalFibonachi>(context, instrumentId, interval, side, LevelCount, time,
                                                  price);
}

std::unique_ptr<THorizontalFibonachi> THorizontalFibonachi::CreateFromXML(const TChartObjectContext& context,
                                                                          const pugi::xml_node& node) {
    auto tool = NewChartObject<THorizontalFibonachi>(context, 0.0, 0.0);
    tool->ReadFibonacciXML(context, node);
    tool->UpdateLevels();
    uint8_t mode = 0;
    try {
        // Alert attributes are read after the levels are placed. On failure the mode stays 0, and
        // the alert is still created with whatever instrument, side and interval the tool holds.
        tool->LoadAlertAttributes(node);
        mode = tool->AlertMode;
    } catch (const std::exception& e) {
        LogFailure("Reading a Fibonacci tool's alert", e); // the tool keeps an alert that is off
    }
    tool->CreateAlert(tool->AlertInstrumentId, tool->AlertSide, tool->AlertInterval, LevelCount);
    // The mode is applied only after the alert exists.
    tool->SetAlertMode(mode);
    return tool;
}

const TFibonacciSlots& THorizontalFibonachi::Slots() const {
    // "fibHorizontal…": Color, Width, Style, Font, Checked0..15, Percent0..15, ExtRight, ExtLeft,
    // ShowConnector, ShowPercent, PercentLeft, ShowPrice, PercentRight, PriceRight, PriceLeft,
    // ExtPercent, Alerts.
    static const TFibonacciSlots slots{85,  63,  66,  32,  85,  16,  117, 118, 124,
                                       127, 232, 206, 207, 231, 233, 208, 8};
    return slots;
}

void THorizontalFibonachi::BuildLines() {
    for (int i = 0; i < LevelCount; ++i)
        SetLevelLine(i, NewChartObject<TOrtLine>(LineContext(), 0.0, 0.0));
}

std::unique_ptr<TBg> THorizontalFibonachi::LoadLevelXML(const TChartObjectContext& context,
                                                        const pugi::xml_node& node) {
    return TOrtLine::CreateFromXML(context, node);
}

double THorizontalFibonachi::LevelPrice(int i) const {
    return OrtLineOf(*this, i).Price;
}

void THorizontalFibonachi::UpdateLevels() {
    // Prices run from the end point back toward the start: a start of 100, an end of 120 and 38.2%
    // give 120 - 7.64 = 112.36; 0% is the end and 100% the start.
    for (int i = 0; i < LevelCount; ++i)
        if (TBg* line = GetLevelLine(i))
            static_cast<TOrtLine*>(line)->Price = EndY - GetLevelValue(i) * (EndY - StartY) / 100;
}

void THorizontalFibonachi::UpdateAlertPrices() {
    // Lines are placed first so the alert gets current prices. Every slot is set, with its checked
    // flag passed along, and nothing happens without an alert.
    UpdateLevels();
    TToolAlert* alert = MutableAlert();
    for (int i = 0; alert && i < LevelCount; ++i)
        alert->SetPrice(i, LevelPrice(i), IsLevelChecked(i));
}

int THorizontalFibonachi::PriceDecimals() const {
    // The chart instrument's digits come first, then the alert instrument's, and 4 when neither is
    // found.
    for (int32_t id : {InstrumentId, AlertInstrumentId})
        if (const TInstrumentModel* instrument = InstrumentContainer().FindById(id))
            return instrument->Digits();
    return 4;
}

std::pair<std::string, std::string> THorizontalFibonachi::LevelTexts(int i, double price) const {
    const std::string percent = PercentText(GetLevelValue(i));
    std::string priceText;
    // The price text is built only when a price label is shown on some side.
    if (PriceLeft || PriceRight)
        priceText = Parenthesize(FormatFixed(price, 8, PriceDecimals()));
    // Percent, then two spaces, then the parenthesised price; either part may be missing.
    auto join = [&](bool withPercent, bool withPrice) {
        std::string text = withPercent ? percent : std::string();
        if (withPrice)
            text = text.empty() ? priceText : text + "  " + priceText;
        return text;
    };
    std::string left = join(PercentLeft, PriceLeft), right = join(PercentRight, PriceRight);
    // Two spaces of padding go on the side facing the line's end, so the labels stand off it.
    if (!left.empty())
        left += "  ";
    if (!right.empty())
        right = "  " + right;
    return {left, right};
}

void THorizontalFibonachi::PaintBody(TCanvas& canvas, const TPaintContext& context) {
    // In NotXor mode the connector is drawn whatever ShowConnector says.
    if (context.Mode == TPenMode::NotXor || ShowConnector) {
        canvas.MoveTo(X(StartX), Y(StartY));
        canvas.LineTo(X(EndX), Y(EndY));
    }
}

void THorizontalFibonachi::PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) {
    const int y = Y(LevelPrice(i));
    const int startX = X(StartX), endX = X(EndX);
    // The line spans the two points' columns, or runs to column 0 on the left and to the clip's
    // right edge when extended.
    const int left = ExtendLeft ? 0 : std::min(startX, endX);
    const int right = ExtendRight ? canvas.ClipRect().Right : std::max(startX, endX);
    canvas.MoveTo(left, y);
    canvas.LineTo(right, y);
    // Labels are drawn only in Copy mode, a narrower test than the NotXor check used elsewhere.
    if (context.Mode != TPenMode::Copy)
        return;
    // The price label shows the value at the line's pixel row, not LevelPrice itself.
    const auto [leftText, rightText] = LevelTexts(i, PriceAxis()->PixelToValue(y));
    if (leftText.empty() && rightText.empty())
        return;
    canvas.SetFont(LabelFont(*this));
    ClearBrush(canvas);
    // With a 14-pixel text height and y at 100, raised is 93, which centres the text on the line,
    // and above is 84, which clears the line.
    const int h = canvas.TextExtent("0").cy;
    const int raised = y - int(RoundHalfEven(h / 2.0));
    const int above = raised - int(RoundHalfEven(h / 2.0)) - 2;
    // On an extended side the text goes above the line, starting at the start column on the left
    // or ending at the end column on the right. Otherwise it sits beside the line's end, centred
    // on it.
    if (!leftText.empty()) {
        if (ExtendLeft)
            canvas.TextOut(startX, above, leftText);
        else
            canvas.TextOut(startX - canvas.TextExtent(leftText).cx, raised, leftText);
    }
    if (!rightText.empty()) {
        if (ExtendRight)
            canvas.TextOut(endX - canvas.TextExtent(rightText).cx, above, rightText);
        else
            canvas.TextOut(endX, raised, rightText);
    }
}

void THorizontalFibonachi::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    try {
        FrameHandle(canvas, HandleSquare(X(StartX), Y(StartY)));
        FrameHandle(canvas, HandleSquare(X(EndX), Y(EndY)));
    } catch (const EscaleException&) {
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

int THorizontalFibonachi::HitTestHandle(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return -1;
    try {
        if (InHandleBox(p, {X(StartX), Y(StartY)}))
            return 0;
        if (InHandleBox(p, {X(EndX), Y(EndY)}))
            return 1;
    } catch (const EscaleException&) {
    }
    return -1;
}

void THorizontalFibonachi::MoveHandle(int handle, TPoint p) {
    // Either handle moves its point in both time and price.
    if ((handle != 0 && handle != 1) || !TimeAxis() || !PriceAxis())
        return;
    const double time = TimeAxis()->PixelToValue(p.x), price = PriceAxis()->PixelToValue(p.y);
    (handle == 0 ? StartX : EndX) = time;
    (handle == 0 ? StartY : EndY) = price;
    UpdateLevels();
}

// Stores the column span in hitLeft_ and hitRight_ for HitTestLevel; an extended right side
// reaches column 10000.
bool THorizontalFibonachi::MayHitLevels(TPoint p) {
    const int startX = X(StartX), endX = X(EndX);
    hitLeft_ = ExtendLeft ? 0 : std::min(startX, endX);
    hitRight_ = ExtendRight ? 10000 : std::max(startX, endX);
    return p.x >= hitLeft_ && p.x <= hitRight_;
}

// The columns are those MayHitLevels found for this hit test.
bool THorizontalFibonachi::HitTestLevel(int i, TPoint p) {
    return std::abs(p.y - Y(LevelPrice(i))) <= ScrnConst().HitTolerance && p.x >= hitLeft_ &&
           p.x <= hitRight_;
}

bool THorizontalFibonachi::HitTestRectLevel(int i, const TRect& rect, bool) {
    // The rectangle's corners may come in any order, so both ranges are normalised. It hits when
    // it overlaps the columns between the two points, with extension not counted, and the rows one
    // pixel either side of the level. Row 100 with a rectangle from 101 to 150 hits at row 101.
    const int row = Y(LevelPrice(i));
    const int startX = X(StartX), endX = X(EndX);
    const int l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
    const int t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
    return std::max(l, std::min(startX, endX)) <= std::min(r, std::max(startX, endX)) &&
           std::max(t, row - 1) <= std::min(b, row + 1);
}

void THorizontalFibonachi::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // Alert attributes go on the element that WriteFibonacciXML returns.
    pugi::xml_node e = WriteFibonacciXML(parent, corrector);
    SaveAlertAttributes(e);
}

} // namespace korvane

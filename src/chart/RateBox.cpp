#include "chart/RateBox.h"

#include "chart/ChartObject.h"
#include "chart/ChartPens.h"
#include "chart/Geometry.h"
#include "chart/TextHelpers.h"
#include "core/FloatText.h"
#include "core/Rounding.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {
// Chart settings of the box.
constexpr int BackgroundColor = 46, SellCellsColor = 47, UpColor = 48, DownColor = 49, BuyCellsColor = 80;
constexpr int DLprocInt = 41, ArrowWidthInt = 43, ShadowClarityInt = 57;
constexpr int BoxFont = 14, LastDigitsFont = 15;
constexpr int NoProviderArrowWidth = 2, NoProviderShadow = 178;

bool InsideCell(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

int CellHeight(const TRect& r) {
    return r.Bottom - r.Top;
}

int PointsOfPixels(int pixels) {
    return std::max(1, RoundToInt(pixels * 72.0 / ScreenPixelsPerInch()));
}

// The font shrinks by a tenth until the text fits the width or stops shrinking.
void ShrinkFontToWidth(TCanvas& canvas, int width, const std::string& text) {
    TFontDesc font = canvas.Font();
    while (canvas.TextExtent(text).cx > width) {
        const int smaller = RoundToInt(font.Size * 0.9);
        if (smaller >= font.Size || smaller < 1)
            break;
        font.Size = smaller;
        canvas.SetFont(font);
    }
}

// Centred in the cell, on the brush behind it.
void DrawTextInRect(TCanvas& canvas, const std::string& text, const TRect& cell) {
    const TSize size = canvas.TextExtent(text);
    canvas.TextOut(cell.Left + RoundToInt((cell.Right - cell.Left - size.cx - 2) / 2.0),
                   cell.Top + RoundToInt((CellHeight(cell) - size.cy - 2) / 2.0), text);
}

void FillFramed(TCanvas& canvas, const TRect& r, TColor color) {
    canvas.SetPen({color, TPenStyle::Solid, 0, TPenMode::Copy});
    canvas.SetBrush({color, TBrushStyle::Solid, {}});
    canvas.Rectangle(r);
}
} // namespace

TchartWND::TchartWND(std::string name, int left, int top, int width, int height,
                     const IDrawingPropertyProvider* provider)
    : Outer{left, top, left + width, top + height}, Name(std::move(name)), Provider(provider) {
    LayoutBoxes();
}

TColor TchartWND::Color(int index, TColor fallback) const {
    return Provider ? Provider->ColorSetting(index) : fallback;
}

int TchartWND::Int(int index, int fallback) const {
    return Provider ? Provider->IntSetting(index) : fallback;
}

TFontDesc TchartWND::ChartFont(int index) const {
    if (Provider)
        if (const TFontDesc* f = Provider->FontSetting(index))
            return *f;
    return ChartObjectFonts[index] ? *ChartObjectFonts[index] : TFontDesc{"Times New Roman", 7};
}

void TchartWND::LayoutBoxes() {
    const auto [L, T, R, B] = Outer;
    const int q = RoundToInt((B - T) / 4.0);
    const int w = RoundToInt((R - L) / 2.0) - 3;
    const int a = Int(ArrowWidthInt, NoProviderArrowWidth);
    TitleCell = {L, T, R, T + q};
    SellHeader = {L + 2, T + q, L + 2 + w, T + 2 * q};
    BuyHeader = {L + w + 4, T + q, L + 2 * w + 4, T + 2 * q};
    SellRateCell = {L + 2, T + 2 * q, L + 2 + w - a - 8, B - 2};
    BuyRateCell = {L + w + 4, T + 2 * q, L + 2 * w + 4 - a - 8, B - 2};
    SellArea = {SellHeader.Left, SellHeader.Top, SellHeader.Right, B - 2};
    BuyArea = {BuyHeader.Left, BuyHeader.Top, BuyHeader.Right, B - 2};
}

void TchartWND::SetDefaultPosition() {
    SetOuter({DefaultLeft, DefaultTop, DefaultRight, DefaultBottom});
    DefaultPosition = true;
}

std::pair<std::string, std::string> TchartWND::SplitRate(double rate, int digits) {
    const std::string text = FixedPointText(rate, std::min(digits, 10));
    if (text.size() <= 2)
        return {"", text};
    return {text.substr(0, text.size() - 2), text.substr(text.size() - 2)};
}

TColor TchartWND::DirectionColor(int direction) const {
    if (direction == 0)
        return Color(UpColor, 0xFF0000);
    if (direction == 1)
        return Color(DownColor, 0x0000FF);
    return clBlack;
}

void TchartWND::Paint(TCanvas& canvas, TPenMode mode, TSurface* image) {
    if (!Shown)
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc font = canvas.Font();
    if (mode == TPenMode::NotXor) {
        canvas.SetBrush({clWhite, TBrushStyle::Clear, {}});
        canvas.SetPen({clBlack, TPenStyle::Solid, 2, TPenMode::NotXor});
        canvas.Rectangle(Outer);
    } else if (mode == TPenMode::Copy) {
        PaintContents(canvas, image);
    }
    canvas.SetFont(font);
    canvas.SetBrush(brush);
    canvas.SetPen(pen);
}

void TchartWND::PaintContents(TCanvas& canvas, TSurface* image) {
    Font = ChartFont(BoxFont);
    const TColor background = Color(BackgroundColor, 0xFFFFFF);
    const TColor sellCells = Color(SellCellsColor, 0x00FFFF);
    const TColor buyCells = Color(BuyCellsColor, 0x00FFFF);
    const bool printing = Provider && Provider->PrintMode() != 0;
    if (image && !printing)
        DarkenRect(*image, Outer, Int(ShadowClarityInt, NoProviderShadow));
    FillFramed(canvas, Outer, background);

    TFontDesc f = Font;
    f.Size = PointsOfPixels(CellHeight(TitleCell) - 1);
    canvas.SetFont(f);
    ShrinkFontToWidth(canvas, TitleCell.Right - TitleCell.Left, Title);
    canvas.SetBrush({background, TBrushStyle::Solid, {}});
    DrawTextInRect(canvas, Title, TitleCell);

    FillFramed(canvas, SellArea, sellCells);
    FillFramed(canvas, BuyArea, buyCells);

    f = Font;
    f.Size = PointsOfPixels(CellHeight(SellHeader) - 1);
    canvas.SetFont(f);
    ShrinkFontToWidth(canvas, SellHeader.Right - SellHeader.Left, "Sell");
    canvas.SetBrush({sellCells, TBrushStyle::Solid, {}});
    DrawTextInRect(canvas, "Sell", SellHeader);
    canvas.SetBrush({buyCells, TBrushStyle::Solid, {}});
    DrawTextInRect(canvas, "Buy", BuyHeader);

    PaintRateCell(canvas, SellRate, SellDirection, SellRateCell, sellCells);
    PaintRateCell(canvas, BuyRate, BuyDirection, BuyRateCell, buyCells);

    const int a = Int(ArrowWidthInt, NoProviderArrowWidth);
    const int bar = canvas.TextExtent("|").cy;
    for (const auto& [cell, direction] :
         {std::pair{SellRateCell, SellDirection}, std::pair{BuyRateCell, BuyDirection}}) {
        const int h = RoundToInt((CellHeight(cell) - bar) / 2.0);
        canvas.SetPen({DirectionColor(direction), TPenStyle::Solid, 1, TPenMode::Copy});
        DrawDirectionArrow(canvas, cell.Right + RoundToInt(a / 2.0) + 4, cell.Top + h, direction,
                           cell.Bottom - h);
    }
}

void TchartWND::PaintRateCell(TCanvas& canvas, double rate, int direction, const TRect& cell,
                              TColor cellColor) {
    // Named copies, not a structured binding: the lambda below captures them.
    const auto split = SplitRate(rate, Digits);
    const auto& lead = split.first;
    const auto& last = split.second;
    const int percent = Int(DLprocInt, 100);
    TFontDesc big = ChartFont(BoxFont), small = ChartFont(LastDigitsFont);
    big.Size = std::max(1, RoundToInt((CellHeight(SellHeader) - 1) * 72.0 / ScreenPixelsPerInch()));
    const auto measure = [&] {
        small.Size = std::max(1, RoundToInt(big.Size * percent / 100.0));
        canvas.SetFont(big);
        const TSize a = canvas.TextExtent(lead);
        canvas.SetFont(small);
        const TSize b = canvas.TextExtent(last);
        return std::pair{a, b};
    };
    auto [leadSize, lastSize] = measure();
    while (cell.Right - cell.Left < leadSize.cx + lastSize.cx) {
        const int smaller = RoundToInt(big.Size * 0.9);
        if (smaller >= big.Size || smaller < 1)
            break;
        big.Size = smaller;
        std::tie(leadSize, lastSize) = measure();
    }
    const int height = std::max(leadSize.cy, lastSize.cy);
    const int width = leadSize.cx + lastSize.cx;
    const int top = cell.Top + RoundToInt((CellHeight(cell) - height - 2) / 2.0);
    const int left = cell.Left + RoundToInt((cell.Right - cell.Left - width - 2) / 2.0);
    // Both parts sit on one baseline: the smaller text goes down by the difference.
    canvas.SetBrush({cellColor, TBrushStyle::Solid, {}});
    big.Color = clBlack;
    canvas.SetFont(big);
    canvas.TextOut(left, top + height - leadSize.cy, lead);
    small.Color = DirectionColor(direction);
    canvas.SetFont(small);
    canvas.TextOut(left + leadSize.cx, top + height - lastSize.cy, last);
}

void TchartWND::DrawDirectionArrow(TCanvas& canvas, int x, int top, int direction, int bottom) const {
    if (direction != 0 && direction != 1)
        return;
    TPen pen = canvas.Pen();
    pen.Width = Int(ArrowWidthInt, NoProviderArrowWidth);
    canvas.SetPen(pen);
    canvas.MoveTo(x, top);
    canvas.LineTo(x, bottom);
    const int tip = direction == 0 ? top : bottom;
    const int back = direction == 0 ? top + 6 : bottom - 6;
    canvas.MoveTo(x, tip);
    canvas.LineTo(x - 4, back);
    canvas.MoveTo(x, tip);
    canvas.LineTo(x + 4, back);
}

namespace {
std::array<TPoint, 8> HandlePoints(const TRect& r) {
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    return {TPoint{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom},
            {midX, r.Top},         {midX, r.Bottom}, {r.Left, midY},      {r.Right, midY}};
}
} // namespace

void TchartWND::PaintHandles(TCanvas& canvas) const {
    if (!Shown)
        return;
    for (const TPoint& p : HandlePoints(Outer))
        FrameHandle(canvas, HandleSquare(p.x, p.y));
}

int TchartWND::HitHandle(int x, int y) const {
    if (!Shown)
        return NoHandle;
    const auto points = HandlePoints(Outer);
    for (size_t i = 0; i < points.size(); ++i) {
        const TRect r = HandleRect(points[i]);
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
            return static_cast<int>(i);
    }
    return NoHandle;
}

bool TchartWND::HitTest(int x, int y) const {
    return Shown && InsideCell(Outer, x, y);
}

bool TchartWND::InSellArea(int x, int y) const {
    return InsideCell(SellArea, x, y);
}

bool TchartWND::InBuyArea(int x, int y) const {
    return InsideCell(BuyArea, x, y);
}

void TchartWND::MoveBy(int oldY, int oldX, int newY, int newX) {
    const int dx = newX - oldX, dy = newY - oldY;
    SetOuter({Outer.Left + dx, Outer.Top + dy, Outer.Right + dx, Outer.Bottom + dy});
    DefaultPosition = false;
}

void TchartWND::ResizeByHandle(int handle, int y, int x) {
    TRect r = Outer;
    const bool top = handle == 0 || handle == 1 || handle == 4;
    const bool bottom = handle == 2 || handle == 3 || handle == 5;
    const bool left = handle == 0 || handle == 3 || handle == 6;
    const bool right = handle == 1 || handle == 2 || handle == 7;
    if (top && r.Bottom - y >= MinHeight)
        r.Top = y;
    if (bottom && y - r.Top >= MinHeight)
        r.Bottom = y;
    if (left && r.Right - x >= MinWidth)
        r.Left = x;
    if (right && x - r.Left >= MinWidth)
        r.Right = x;
    SetOuter(r);
    DefaultPosition = false;
}

void TchartWND::KeepInside(const TRect& area) {
    const int width = Outer.Right - Outer.Left, height = Outer.Bottom - Outer.Top;
    const int left = std::max(area.Left, std::min(Outer.Left, area.Right - width));
    const int top = std::max(area.Top, std::min(Outer.Top, area.Bottom - height));
    if (left != Outer.Left || top != Outer.Top)
        SetOuter({left, top, left + width, top + height});
}

void TchartWND::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child(Name.c_str());
    e.append_attribute("top") = Outer.Top;
    e.append_attribute("bottom") = Outer.Bottom;
    e.append_attribute("Left") = Outer.Left;
    e.append_attribute("Right") = Outer.Right;
    e.append_attribute("defPoz") = DefaultPosition ? 1 : 0;
}

void TchartWND::LoadFromXML(const pugi::xml_node& parent) {
    const pugi::xml_node e = parent.child(Name.c_str());
    if (!e)
        return;
    // Pixels far off any screen would overflow the cells' arithmetic: they are cut to a range
    // no screen reaches, and a rectangle smaller than the box's minimum leaves the box in place.
    constexpr int Far = 1 << 15;
    TRect r = Outer;
    const auto read = [&](const char* name, int& value) {
        if (pugi::xml_attribute a = e.attribute(name))
            value = std::clamp(a.as_int(value), -Far, Far);
    };
    read("top", r.Top);
    read("bottom", r.Bottom);
    read("Left", r.Left);
    read("Right", r.Right);
    if (r.Right - r.Left >= MinWidth && r.Bottom - r.Top >= MinHeight)
        Outer = r;
    if (pugi::xml_attribute a = e.attribute("defPoz"))
        DefaultPosition = a.as_int() != 0;
    LayoutBoxes();
}

namespace {
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

TchartWND& TwndList::Add(std::unique_ptr<TchartWND> box) {
    if (FindByName(box->Name))
        throw EdoublName("Object with name " + box->Name + " alredy exist in container");
    boxes_.push_back(std::move(box));
    return *boxes_.back();
}

TchartWND* TwndList::FindByName(const std::string& name) const {
    for (const auto& box : boxes_)
        if (SameName(box->Name, name))
            return box.get();
    return nullptr;
}

TchartWND* TwndList::FindAt(int x, int y) const {
    for (const auto& box : boxes_)
        if (box->HitTest(x, y))
            return box.get();
    return nullptr;
}

void TwndList::Paint(TCanvas& canvas, TPenMode mode, TSurface* image) {
    for (const auto& box : boxes_)
        box->Paint(canvas, mode, image);
}

void TwndList::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node list = parent.append_child("WNDlist");
    for (const auto& box : boxes_)
        box->SaveToXML(list);
}

void TwndList::LoadFromXML(const pugi::xml_node& parent) {
    const pugi::xml_node list = parent.child("WNDlist");
    if (!list)
        return;
    for (const auto& box : boxes_)
        box->LoadFromXML(list);
}

} // namespace korvane

#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace korvane {

// What chart objects and axes paint on: pixel points, 0x00BBGGRR colours, and pen, brush and
// font descriptions. The model paints through TCanvas only; the widget layer implements it on
// its own drawing surface. Main thread.

struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

// Edges included on the left and top, the right and bottom ones are the first pixels outside.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// The face name of the symbol font: canvases draw its characters as their symbol glyphs.
inline constexpr const char* SymbolFontName = "RUZIDI";

// Pen styles by their stored codes 0..6.
enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// How a pen meets what is already drawn, by the codes the objects are painted with: 4 normal
// painting, 15 not-xor rubber-banding (drawing twice restores the picture), 1 erasing (objects
// paint in the background colour; the canvas draws it as a copy).
enum class TPenMode : uint8_t { Erase = 1, Copy = 4, NotXor = 15 };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
    int Width = 1;
    TPenMode Mode = TPenMode::Copy;
    bool operator==(const TPen&) const = default;
};

// An 8×8 pattern: byte i is row i, bit (128 >> j) marks pixel (j, i) painted in the colour.
using TBrushPattern = std::array<uint8_t, 8>;

enum class TBrushStyle : uint8_t { Solid, Clear, Pattern };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
    TBrushPattern Pattern{};      // with Style Pattern
    TColor PatternBack = clWhite; // the pattern's other pixels
    bool operator==(const TBrush&) const = default;
};

// An off-screen 32-bit surface (0xAARRGGBB per pixel) whose pixels a painter may change.
class TSurface {
public:
    virtual ~TSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual uint32_t* ScanLine(int y) = 0;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual const TPen& Pen() const = 0;
    virtual void SetPen(const TPen& pen) = 0;
    virtual const TBrush& Brush() const = 0;
    virtual void SetBrush(const TBrush& brush) = 0;
    virtual const TFontDesc& Font() const = 0;
    virtual void SetFont(const TFontDesc& font) = 0;

    // Lines with the pen, both end points painted; LineTo's end becomes the pen position.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // Separate lines, a pair of points each, every one painted as MoveTo and LineTo paint it.
    virtual void Lines(std::span<const TPoint> ends) {
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            MoveTo(ends[i].x, ends[i].y);
            LineTo(ends[i + 1].x, ends[i + 1].y);
        }
    }
    // Closed figures: outlined with the pen, filled with the brush.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    virtual void Rectangle(const TRect& rect) = 0;
    virtual void Ellipse(const TRect& rect) = 0;
    // The rectangle filled with the brush, no outline.
    virtual void FillRect(const TRect& rect) = 0;
    // Many rectangles at once: outlined with the pen as a closed polyline through the corners
    // of the figure Rectangle draws (nothing filled), or filled with the brush as FillRect
    // fills them.
    virtual void FrameRects(std::span<const TRect> rects) {
        for (const TRect& r : rects) {
            const TPoint outline[] = {{r.Left, r.Top},
                                      {r.Right - 1, r.Top},
                                      {r.Right - 1, r.Bottom - 1},
                                      {r.Left, r.Bottom - 1},
                                      {r.Left, r.Top}};
            Polyline(outline);
        }
    }
    virtual void FillRects(std::span<const TRect> rects) {
        for (const TRect& r : rects)
            FillRect(r);
    }

    // Text in the font's colour with its top-left corner at (x, y); the cell behind it is
    // filled with the brush unless the brush is clear.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual TSize TextExtent(const std::string& text) = 0;
    // A label's box: `box` filled with `fill`, the text at `textAt` in the font, and a one-pixel
    // frame in `frame` just outside `box`, each painted over what is there. Leaves the frame's
    // pen and a clear brush, as painting them one by one does.
    virtual void TextBox(const TRect& box, TColor fill, TColor frame, TPoint textAt,
                         const std::string& text) {
        SetPen(TPen{fill, TPenStyle::Solid, 1, TPenMode::Copy});
        SetBrush(TBrush{fill, TBrushStyle::Solid, {}});
        FillRect(box);
        SetBrush(TBrush{fill, TBrushStyle::Clear, {}});
        TextOut(textAt.x, textAt.y, text);
        SetPen(TPen{frame, TPenStyle::Solid, 1, TPenMode::Copy});
        const TRect outline[] = {{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1}};
        FrameRects(outline);
    }
    // Text turned around (x, y) by the escapement in tenths of a degree, counter-clockwise as
    // seen on the screen; (x, y) is the top-left corner of the unturned cell. Never filled.
    virtual void TextOutTurned(int x, int y, const std::string& text, int escapement) {
        (void)escapement;
        TextOut(x, y, text);
    }

    // The area painting reaches (the clip rectangle, else the whole surface).
    virtual TRect ClipRect() const = 0;
    // The surface under the canvas when it paints off-screen; none otherwise.
    virtual TSurface* Surface() = 0;
};

} // namespace korvane

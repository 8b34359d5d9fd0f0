#pragma once
#include "chart/ChartCanvas.h"

#include <optional>

namespace korvane {

// Pen and brush descriptions that chart objects copy between each other and turn into the
// pen or brush they paint with. Main thread.

// A pen description (style, colour, width) and the pen made from it on demand.
class TPenDepot {
public:
    TPenDepot() = default;
    // Holding that pen, its description taken from it.
    explicit TPenDepot(const TPen& pen) : Style(pen.Style), Color(pen.Color), Width(pen.Width), pen_(pen) {}

    TPenStyle Style = TPenStyle::Solid;
    TColor Color = clBlack;
    int Width = 1;

    void CopyFrom(const TPenDepot& other);
    // Replaces any pen by one made from the description (in copy mode).
    void MakePen();
    void FreePen() { pen_.reset(); }
    // Only when a pen exists: it becomes the given pen, and the description follows it.
    void SetFromPen(const TPen& pen);
    const std::optional<TPen>& Pen() const { return pen_; }

private:
    std::optional<TPen> pen_;
};

// A brush description (colour index into the 16-colour table, 8×8 pattern, filled flag) and
// the brush made from it on demand.
class TBrushDepot {
public:
    int ColorIndex = 0;
    TBrushPattern Pattern{};
    bool Filled = false;

    void CopyFrom(const TBrushDepot& other);
    // Replaces any brush by MakePatternBrush of the description, clear when not filled.
    void MakeBrush();
    void FreeBrush() { brush_.reset(); }
    // Only when a brush exists: it becomes the given brush, and the description follows it.
    void SetFromBrush(const TBrush& brush);
    const std::optional<TBrush>& Brush() const { return brush_; }

private:
    std::optional<TBrush> brush_;
};

// The 16-colour table of pattern brushes.
constexpr int PatternColorCount = 16;
// The last index holding the colour (the greys 7 and 8 answer 8); 0 for a colour not in it.
int ColorIndexOf(TColor color);
// Black for an index outside 0..15.
TColor ColorOfIndex(int index);

// A brush whose set pattern bits paint in the table colour and whose other pixels stay white.
TBrush MakePatternBrush(int colorIndex, const TBrushPattern& pattern);
// The 8×8 picture a brush paints, as rows of bits set where a pixel is not white.
TBrushPattern BrushPattern(const TBrush& brush);
// The table index of the last pixel of that picture that is not white, row by row; 0 if none.
int BrushColorIndex(const TBrush& brush);

// Line widths and the rows of the width lists in dialogs.
inline int WidthFromItemIndex(int index) {
    return index + 1;
}
inline int ItemIndexFromWidth(int width) {
    return width > 1 ? width - 1 : 0;
}

} // namespace korvane

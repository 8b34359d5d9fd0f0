#pragma once
#include "chart/ChartCanvas.h"

#include <string>
#include <vector>

namespace korvane {

class TDataList;
class Tcandle;
class IDrawingPropertyProvider;

// Text measuring and wrapping for chart labels and comments, and the shadow painted under
// boxes. Main thread.

// Every line feed not already after a carriage return becomes CR LF.
std::string NormaliseLineBreaks(const std::string& text);
// Lines split at CR LF (and LF LF); width of the widest, heights summed. The canvas font is
// restored afterwards.
TSize MeasureText(TCanvas& canvas, const TFontDesc& font, const std::string& text);
// Appends the text's lines: a line ends at CR LF (or LF LF; a lone LF stays in the text), before
// the character that would pass the width, or after the last blank of the line with that
// character (the blank kept); a character wider than the limit gets a line of its own.
void WrapText(const std::string& text, TCanvas& canvas, int maxWidth, std::vector<std::string>& lines);

// Scales the bytes of each pixel of the rectangle shifted 5 pixels right and down by
// factor / 255, only when that rectangle lies wholly inside the surface.
void DarkenRect(TSurface& surface, const TRect& rect, int factor);
void Shadow(TSurface& surface, const TRect& rect);
// The shadow of a label box: the pixels under the box moved 5 pixels right and down, clipped to
// the surface, darkened by the chart's label shadow setting (178 without provider); none while
// the chart prints. `covered` (right and bottom outside) is painted over opaquely next, so its
// pixels are left as they are.
void PaintLabelShadow(TSurface& surface, const TRect& box, const IDrawingPropertyProvider* provider,
                      const TRect& covered = {});

// The candle of the list entry at index; none out of range or for another kind of item.
Tcandle* CandleAt(const TDataList& list, int index);

} // namespace korvane

#pragma once
#include "chart/ChartCanvas.h"
#include "chartwin/TimeGrid.h"

#include <optional>
#include <span>
#include <string>

namespace korvane {

class TChartsPropertyHolder;

// Colours and font of the time rule: the chart's own settings (background 24, lines 23,
// font 4; the program-wide tables without a holder), made white or black for printing by the
// program-wide print options.
struct TTimeRuleLook {
    TColor Background = clWhite, Lines = clBlack;
    TFontDesc Font;

    bool operator==(const TTimeRuleLook&) const = default;
};
TTimeRuleLook TimeRuleLook(const TChartsPropertyHolder* holder, bool printing);

// The cross-hair's time under the rule: where it starts (the cross-hair x in the rule's
// coordinates) and the look from the cross-hair options.
struct TCrossTimeLabel {
    int Left = 0;
    std::string Text;
    TColor Fill = clWhite, Border = clBlack;
    int BorderWidth = 1;
    TFontDesc Font;
};

// What one time-rule picture shows.
struct TTimeRulePicture {
    TSize Size;
    bool Screen = true; // on screen: the chart area's right edge is marked
    int AreaRight = 0;
    bool HasRange = false; // without a time range no label is drawn
    std::span<const TTimeGridItem> Items;
    std::optional<TCrossTimeLabel> Cross;
    std::optional<std::pair<int, int>> DragLine; // start and end x of a drag zoom
};

// Paints the time rule: background, top line, the labels the rule has room for (centred on
// their items, 2 pixels from the top), the cross-hair time and the drag marker.
void PaintTimeRule(TCanvas& canvas, const TTimeRuleLook& look, const TTimeRulePicture& picture);

// The cross-hair's time label on a rule of that size.
void PaintCrossTimeLabel(TCanvas& canvas, TSize size, const TCrossTimeLabel& cross);

// The tick marks of the time grid, 5 pixels up from the bottom row, at the items' x converted
// by `toPane` (identity when null).
void DrawTimeTicks(TCanvas& canvas, const TTimeRuleLook& look, std::span<const TTimeGridItem> items,
                   int bottom, const std::function<int(int)>& toPane);

// A framed label whose top centre is at the rectangle's top-left corner (the cross-hair time).
void DrawBoxedText(TCanvas& canvas, TRect rect, const std::string& text, TColor color, int borderWidth);

// The marker of a drag zoom on a rule `size` big, drawn (or erased when drawn again) in not-xor.
void DrawTimeZoomMarker(TCanvas& canvas, TSize size, int startX, int endX);

// The cross-hair time when the status line has none ("  "): interpolated between the items
// around x and written "MM/DD/YYYY HH:NN"; otherwise the status text's first 14 characters.
std::string CrossTimeText(const std::string& statusText, std::span<const TTimeGridItem> items, int x);

} // namespace korvane

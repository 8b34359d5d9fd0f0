#include "chart/LabelStacking.h"

#include "chart/ChartCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/LabeledLines.h"
#include "chart/Layers.h"
#include "chart/OrderLines.h"
#include "chart/PositionLines.h"
#include "chart/VGridDescr.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <typeinfo>
#include <utility>

namespace korvane {

namespace {

constexpr int BoxGap = 4; // the painted frame reaches 2 pixels past the box on the right
constexpr int OffSurfaceMargin = 8; // the shadow lies 5 pixels below the box

struct TStacked {
    TlabeledOrtLine* Line;
    int Top, Bottom;
    int Rank;  // 0 keeps the edge: positions and lines other than orders
    int Stack; // an order's stacking number
};

struct TPlaced {
    int Top, Bottom, Left, Right;
};

bool SharesRows(const TStacked& s, const TPlaced& p) {
    return s.Top <= p.Bottom + 1 && s.Bottom >= p.Top - 1;
}

} // namespace

void StackDefaultLabels(const std::vector<TBg*>& objects, TCanvas& canvas) {
    std::vector<TStacked> labels;
    // Thousands of lines share a font: its height is measured once.
    std::optional<TFontDesc> measured;
    int textHeight = 0;
    for (TBg* object : objects) {
        // Trade lines by the thousand: their class is told without a cast's walk.
        const bool position = typeid(*object) == typeid(TPosition);
        auto* line = position ? static_cast<TPosition*>(object) : dynamic_cast<TlabeledOrtLine*>(object);
        if (!line || (!position && dynamic_cast<TlastPay*>(line)))
            continue;
        T_o_Label& label = line->Label();
        label.StackShift = 0;
        const bool shown = !line->Layer() || line->Layer()->IsVisible();
        if (!label.DefaultPlace || label.Dragged || !shown || !line->PriceAxis())
            continue;
        if (!measured || !(*measured == line->Font)) {
            canvas.SetFont(line->Font); // the font the line hands its label when it paints
            textHeight = canvas.TextExtent({}).cy; // whatever the text
            measured = line->Font;
        }
        int row = 0;
        try {
            row = line->GetLabelY(1);
        } catch (const EscaleException&) {
            continue; // an axis without a range: the line paints nothing either
        }
        const auto* order = position ? static_cast<const Torder*>(line) : dynamic_cast<const Torder*>(line);
        const bool keepsEdge = !order || position || dynamic_cast<const TPosition*>(line);
        const int top = row - textHeight - 2;
        labels.push_back({line, top, top + textHeight + 1, keepsEdge ? 0 : 1, order ? order->StackNumber : 0});
    }
    const auto before = [](const TStacked& a, const TStacked& b) {
        return a.Rank != b.Rank ? a.Rank < b.Rank : a.Stack < b.Stack;
    };
    if (!std::is_sorted(labels.begin(), labels.end(), before)) // as thousands of trade lines come
        std::stable_sort(labels.begin(), labels.end(), before);
    // Only labels that can show take part: one above or below the canvas, or pushed past its
    // width, can neither be seen nor push a label that can (that one would be past the width
    // too). Once a label of some rows is pushed past the width, those rows are full: the labels
    // of the same rows after it are left out unmeasured, so that a chart of thousands of lines at
    // a few prices measures and places a few dozen boxes, not all.
    // The whole surface counts, whatever part of it this paint repaints.
    const TSurface* surface = canvas.Surface();
    const int width = surface ? surface->Width() : std::numeric_limits<int>::max();
    const int height = surface ? surface->Height() : std::numeric_limits<int>::max();
    std::vector<TPlaced> placed;
    std::set<std::pair<int, int>> fullRows;
    for (const TStacked& s : labels) {
        T_o_Label& label = s.Line->Label();
        // Far enough off the surface that neither the box, its shadow nor its connector shows.
        if (s.Top > height || s.Bottom < -OffSurfaceMargin || fullRows.count({s.Top, s.Bottom})) {
            label.StackShift = width;
            continue;
        }
        if (s.Bottom < 0)
            continue;
        const std::string text = s.Line->GetSideCaption(1, false);
        if (text.empty())
            continue;
        canvas.SetFont(s.Line->Font);
        const int boxWidth = canvas.TextExtent(text).cx + T_o_Label::TextGap;
        int shift = 0;
        for (bool moved = true; moved && shift < width;) {
            moved = false;
            for (const TPlaced& p : placed)
                if (SharesRows(s, p) && shift < p.Right + BoxGap && shift + boxWidth + BoxGap > p.Left) {
                    shift = p.Right + BoxGap;
                    moved = true;
                }
        }
        label.StackShift = shift;
        if (shift < width)
            placed.push_back({s.Top, s.Bottom, shift, shift + boxWidth});
        else
            fullRows.insert({s.Top, s.Bottom});
    }
}

} // namespace korvane

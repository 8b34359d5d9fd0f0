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

} // namespace

void TLabelStack::Collect(const std::vector<TBg*>& objects, TCanvas& canvas) {
    entries_.clear();
    rows_.clear();
    shown_.clear();
    placed_.clear();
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
    // Only labels that can show take part: one above or below the canvas can neither be seen nor
    // push a label that can. The whole surface counts, whatever part of it this paint repaints.
    const TSurface* surface = canvas.Surface();
    width_ = surface ? surface->Width() : std::numeric_limits<int>::max();
    const int height = surface ? surface->Height() : std::numeric_limits<int>::max();
    for (const TStacked& s : labels) {
        // Far enough off the surface that neither the box, its shadow nor its connector shows.
        // Until placed, a label cannot show: a click finds none.
        s.Line->Label().StackShift = width_;
        s.Line->Label().Rect = {};
        if (s.Top > height || s.Bottom < -OffSurfaceMargin)
            continue;
        rows_[{s.Top, s.Bottom}].push_back(entries_.size());
        entries_.push_back({s.Line, s.Top, s.Bottom});
    }
}

void TLabelStack::Place(TCanvas& canvas) {
    for (TlabeledOrtLine* line : placed_) {
        line->Label().StackShift = width_;
        line->Label().Rect = {}; // laid out again when it shows
    }
    placed_.clear();
    shown_.clear();
    // Each row's next label, taken in the order of the stacking; a row pushed past the width is
    // full and left out with all its labels after that one.
    std::vector<std::pair<size_t, const std::vector<size_t>*>> heads; // (entry, its row)
    heads.reserve(rows_.size());
    for (const auto& [key, row] : rows_)
        heads.push_back({row.front(), &row});
    const auto later = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::make_heap(heads.begin(), heads.end(), later);
    std::vector<TPlaced> placed;
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        auto [index, row] = heads.back();
        heads.pop_back();
        const TEntry& s = entries_[index];
        const bool full = PlaceOne(s, canvas, placed);
        if (full)
            continue;
        const auto next = std::upper_bound(row->begin(), row->end(), index);
        if (next != row->end()) {
            heads.push_back({*next, row});
            std::push_heap(heads.begin(), heads.end(), later);
        }
    }
}

bool TLabelStack::PlaceOne(const TEntry& s, TCanvas& canvas, std::vector<TPlaced>& placed) {
    T_o_Label& label = s.Line->Label();
    placed_.push_back(s.Line);
    label.StackShift = 0;
    if (s.Bottom < 0) {
        shown_.push_back(s.Line);
        return false;
    }
    const std::string text = s.Line->GetSideCaption(1, false);
    if (text.empty()) {
        shown_.push_back(s.Line);
        return false;
    }
    canvas.SetFont(s.Line->Font);
    const int boxWidth = canvas.TextExtent(text).cx + T_o_Label::TextGap;
    int shift = 0;
    // Shifts count from the edge the labels sit at: a kept-free area is measured from it too.
    const bool fromRight = label.LabelsAlign() == 1;
    for (bool moved = true; moved && shift < width_;) {
        moved = false;
        const auto passBy = [&](int top, int bottom, int left, int right) {
            if (s.Top <= bottom + 1 && s.Bottom >= top - 1 && shift < right + BoxGap &&
                shift + boxWidth + BoxGap > left) {
                shift = right + BoxGap;
                moved = true;
            }
        };
        for (const TPlaced& p : placed)
            passBy(p.Top, p.Bottom, p.Left, p.Right);
        for (const TRect& r : keepFree_)
            fromRight ? passBy(r.Top, r.Bottom, width_ - r.Right, width_ - r.Left)
                      : passBy(r.Top, r.Bottom, r.Left, r.Right);
    }
    label.StackShift = shift;
    if (shift >= width_)
        return true;
    placed.push_back({s.Top, s.Bottom, shift, shift + boxWidth});
    shown_.push_back(s.Line);
    return false;
}

void StackDefaultLabels(const std::vector<TBg*>& objects, TCanvas& canvas) {
    TLabelStack stack;
    stack.Collect(objects, canvas);
    stack.Place(canvas);
}

} // namespace korvane

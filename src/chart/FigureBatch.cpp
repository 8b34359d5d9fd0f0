#include "chart/FigureBatch.h"

namespace korvane {

template <class Key, class Item>
std::vector<Item>& TFigureBatch::BucketOf(std::vector<TBucket<Key, Item>>& buckets, const Key& key) {
    // A series has two or three looks: a short list beats a map.
    for (auto& b : buckets)
        if (b.key == key)
            return b.items;
    buckets.push_back({key, {}});
    return buckets.back().items;
}

void TFigureBatch::Line(const TPen& pen, TPoint from, TPoint to) {
    std::vector<TPoint>& ends = BucketOf(lines_, pen);
    ends.push_back(from);
    ends.push_back(to);
}

void TFigureBatch::Frame(const TPen& pen, const TRect& rect) {
    BucketOf(frames_, pen).push_back(rect);
}

void TFigureBatch::Fill(TColor color, const TRect& rect) {
    BucketOf(fills_, color).push_back(rect);
}

void TFigureBatch::Paint(TCanvas& canvas) {
    const TBrush brush = canvas.Brush();
    for (const auto& b : fills_) {
        canvas.SetBrush(TBrush{b.key, TBrushStyle::Solid, {}});
        canvas.FillRects(b.items);
    }
    if (!fills_.empty())
        canvas.SetBrush(brush);
    for (const auto& b : frames_) {
        canvas.SetPen(b.key);
        canvas.FrameRects(b.items);
    }
    for (const auto& b : lines_) {
        canvas.SetPen(b.key);
        canvas.Lines(b.items);
    }
    lines_.clear();
    frames_.clear();
    fills_.clear();
}

} // namespace korvane

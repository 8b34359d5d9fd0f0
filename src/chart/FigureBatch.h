#pragma once
#include "chart/ChartCanvas.h"

#include <vector>

namespace korvane {

// Lines, rectangle outlines and filled rectangles gathered by pen and fill colour, painted
// with one canvas call per pen or colour: a series of bars changes the painter's state a few
// times instead of for every bar. Fills paint first, outlines over them, lines last.
class TFigureBatch {
public:
    void Line(const TPen& pen, TPoint from, TPoint to);
    // The rectangle's outline as TCanvas::Rectangle draws it.
    void Frame(const TPen& pen, const TRect& rect);
    void Fill(TColor color, const TRect& rect);
    bool Empty() const { return lines_.empty() && frames_.empty() && fills_.empty(); }
    void Paint(TCanvas& canvas);

private:
    template <class Key, class Item> struct TBucket {
        Key key;
        std::vector<Item> items;
    };
    template <class Key, class Item>
    static std::vector<Item>& BucketOf(std::vector<TBucket<Key, Item>>& buckets, const Key& key);

    std::vector<TBucket<TPen, TPoint>> lines_;
    std::vector<TBucket<TPen, TRect>> frames_;
    std::vector<TBucket<TColor, TRect>> fills_;
};

} // namespace korvane

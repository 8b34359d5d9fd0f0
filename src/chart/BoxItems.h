#pragma once
#include "chart/SeriesItem.h"

namespace korvane {

class TRenko;
class TKagi;

// One Renko brick: a box from its low to its high as wide as its item (one minute for an item
// without a width), filled in the group's Renko up or down colour and outlined in the down
// colour. Main thread.
class TGrRenko : public TcAncestor {
public:
    using TcAncestor::TcAncestor;
    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool whole) override;
    // The brick in pixels (smaller row on top); throws EscaleException off the axes' scale.
    TRect BrickRect() const;

private:
    const TRenko* Brick() const;
};

// One Kagi line: a vertical line from its high to its low at its axis position, thick (2 pixels)
// or thin (1) by its kind, thick down to the switch price and thin below it for kind 1, and the
// horizontal join from the line before (none for the first). Always black. Main thread.
class TGrKagi : public TcAncestor {
public:
    using TcAncestor::TcAncestor;
    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool whole) override;

private:
    const TKagi* Segment() const;
    // The horizontal join to the line before: its ends and pen width; none for the first line.
    struct TJoin {
        TPoint From, To;
        int Width = 1;
    };
    std::optional<TJoin> Join(const TKagi& seg) const;
};

} // namespace korvane

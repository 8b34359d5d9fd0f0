#pragma once
#include "chart/SeriesItem.h"

namespace korvane {

class TRenko;
class TKagi;

// One Renko brick: a box from its low to its high, two thirds of a bar wide, in the group's
// Renko up or down colour. Main thread.
class TGrRenko : public TcAncestor {
public:
    using TcAncestor::TcAncestor;
    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;

private:
    const TRenko* Brick() const;
    TRect Box(const TRenko& brick) const;
};

// One Kagi segment: a vertical line from its high to its low at its axis position, thick
// (2 pixels) or thin (1) by its thickness, thick down to the switch price and thin below it
// when it changes on the way, and the horizontal connector from the segment before. Main thread.
class TGrKagi : public TcAncestor {
public:
    using TcAncestor::TcAncestor;
    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;

private:
    const TKagi* Segment() const;
};

} // namespace korvane

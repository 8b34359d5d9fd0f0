#pragma once
#include "chart/SeriesItem.h"

namespace korvane {

class TBoxX0Column;

// One point-and-figure column: X boxes for a rising column, O boxes for a falling one. A stale
// column is neither painted nor hit. Carries no comment. Main thread.
class TPointFigure : public TcAncestor {
public:
    explicit TPointFigure(const TChartObjectContext& context);

    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;

private:
    const TBoxX0Column* Column() const;
    // Pixel left and right of the column.
    void Span(const TBoxX0Column& column, int& left, int& right) const;
    double BoxPrice(const TBoxX0Column& column, int i) const;
    // Right and bottom edges outside.
    TRect Rect(const TBoxX0Column& column) const;
};

} // namespace korvane

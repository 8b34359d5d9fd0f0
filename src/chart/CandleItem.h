#pragma once
#include "chart/SeriesItem.h"

#include <span>

namespace korvane {

class TFigureBatch;

// One bar of a time chart, drawn in the view's chart type: filled or hollow candlesticks,
// Heikin-Ashi candles, bars with or without open and close ticks, a close line to the next bar,
// or tick columns. Hit on its high-low extent (and ticks and body where drawn), never by a
// rubber band. Main thread.
class TGRcandle : public TcAncestor {
public:
    explicit TGRcandle(const TChartObjectContext& context);

    TChartObjectKind Kind() const override { return TChartObjectKind::Candle; }
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    // Bars of one view painted together: their figures gathered by pen and colour, then the
    // bars' comments over them. Bars narrower than a pixel that share a pixel column are drawn
    // as one line over the column's high and low, coloured by its first open and last close.
    static void PaintRun(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> items);
    const void* PaintRunKey() const override;
    void PaintTogether(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> run) override {
        PaintRun(canvas, context, run);
    }
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect&, bool) override { return nullptr; }
    // Instrument id, interval code and "yyyy.mm.dd_hh:mm:ss", run together.
    std::string GetCommentKey() const override;

    // The bar's time-axis value and prices as drawn; none without a candle item.
    struct TBarValues {
        double X, Open, High, Low, Close;
    };
    std::optional<TBarValues> GetBarValues() const;
    // The attached symbols by placement (above first), then trading system (the later name
    // first above the bar, the earlier below), then output index.
    void SortSymbols();
    // Frees the symbols of that trading system (the name compared exactly) and sorts the rest.
    void RemoveSymbolsOf(const std::string& systemName);
    // The first attached symbol, in list order, whose hit test finds the point; none without.
    TTSGrSymbol* FindSymbolAt(TPoint p);
    // Stacks the symbols above the high (nearest the bar last in the list) and below the low:
    // 10 pixels from the bar for the nearest, 5 between the others, centred on the bar.
    void LayoutSymbols();

    // The chart joins the bars' closes by a line.
    bool CloseConnected() const { return Type() == TChartGraphType::CloseLine; }

private:
    struct TGeometry {
        double x, halfWidth, open, close, high, low, bodyTop, bodyBottom;
    };
    // Bars of one pixel column gathered so far; no last bar: empty.
    struct TColumn {
        const TGRcandle* last = nullptr;
        int x = 0;
        double open = 0, close = 0, high = 0, low = 0;
    };
    TChartGraphType Type() const;
    TGeometry Geometry(const Tcandle& c) const;
    // The pen of the bar's lines and outline in its chart type and direction.
    TPen BarPen(bool rising, const TPaintContext& context) const;
    void Gather(TCanvas& canvas, const TPaintContext& context, TFigureBatch& batch, TColumn& column) const;
    // Takes the bar into the column when it is narrower than a pixel; false when it is drawn alone.
    bool JoinColumn(const TGeometry& g, TFigureBatch& batch, const TPaintContext& context,
                    TColumn& column) const;
    static void FlushColumn(TFigureBatch& batch, const TPaintContext& context, TColumn& column);
    void GatherCandle(TFigureBatch& batch, const TPaintContext& context, const TGeometry& g,
                      bool hollow) const;
    void PaintTicks(TCanvas& canvas, const TPaintContext& context, const Tcandle& c) const;
    TBg* HitTestCloseLine(TPoint p, const Tcandle& c);
    TBg* HitTestTicks(TPoint p, const Tcandle& c);
};

} // namespace korvane

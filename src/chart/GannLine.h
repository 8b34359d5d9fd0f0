#pragma once
#include "chart/PolyLine.h"

#include <optional>

namespace korvane {

class TData;
class TGridFrame;

// A candle of the pane's chart found at a pixel column, with the time a run of bars away.
struct TGannCandle {
    const TData* Candle = nullptr; // the bar in the chart's price view; borrowed
    double RunTime = 0;            // axis time Run bars from it, when asked for
};

// The option slots one Gann tool takes its defaults from (-1: the tool has no such option).
struct TGannSlots {
    int Color, Width, Style, Run, ExtendBegin, Alert;
    bool Ray0, Ray1; // used where the tool has no option for them
};

// A two-vertex line whose second vertex lies Run bars (candles of the pane's chart) from the
// first; placed rising at 45 degrees on screen, its vertices snap to candles and a body drag
// moves it by whole bars, never by pixels. Carries the trend line's alert. Stored as
// "GannLine" around its "PolyLine" with "Rise" and "Run"; a bad "Rise" or "Run" raises
// EbadXMLobjectsFormat "Bad gann line format". Main thread.
//
// The chart window tells the three Gann tools by Is(TChartObjectKind::GannLine) and drives them
// through these calls, each given the pane the tool lies on:
// - NewGannTool<TGannLine>, <TGannFan> or <TGannGrid> (below) creates the tool at the click
//   point, and PlaceAtCandle right after puts it on the candles;
// - SnapVertex instead of MoveHandle while a vertex handle is dragged;
// - DragByBars for the body drag of a single selected Gann tool: the new row is always the next
//   drag origin, the new column only when the answer is true;
// - SnapToCandle after the run changed (properties dialogs) and for every Gann tool of a pane.
// Where no candle is found (not a price pane, a chart without candles, no bars) the tool stays
// as it was. The caller repaints and refreshes the alert afterwards.
class TGannLine : public TPolyLine {
public:
    // The prices its alert watches at creation (the grid's follow its lines).
    static constexpr int AlertSlots = 1;

    TGannLine(const TChartObjectContext& context, double time, double price);
    // From a "GannLine" element.
    static std::unique_ptr<TGannLine> CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node);

    // Colour, width, style, run and rays from the tool's options.
    void ApplyDefaults() override;
    TChartObjectKind Kind() const override { return TChartObjectKind::GannLine; }
    bool Is(TChartObjectKind kind) const override {
        return kind == TChartObjectKind::GannLine || kind == TChartObjectKind::PolyLine;
    }
    uint8_t DefaultAlertMode() const override;
    // Body drags go through DragByBars.
    void MoveByPixels(TFPoint, TFPoint) override {}
    // All from Extent().
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override { return Extent().MinPrice; }
    std::optional<double> GetMaxPrice() const override { return Extent().MaxPrice; }
    std::optional<double> GetMinTime() const override { return Extent().MinTime; }
    std::optional<double> GetMaxTime() const override { return Extent().MaxTime; }
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    // Price of vertex 1 less price of vertex 0; setting it moves vertex 1.
    double GetPriceRise() const { return Vertices[1].y - Vertices[0].y; }
    void SetPriceRise(double rise) { Vertices[1].y = Vertices[0].y + rise; }

    // The candle nearest the column among the bars of the frame's chart (of two as near, the
    // newer), and with withRun the time Run bars from it: a bar's own time inside the data,
    // beyond it extrapolated by the spacing to the neighbouring bar (a single bar: the
    // interval's length). None without a searched price pane, without bars, or when the view
    // holds anything but candles.
    std::optional<TGannCandle> FindCandleAtPixel(int column, const TGridFrame& frame, bool withRun) const;
    // Vertex 0 on the candle nearest the column, vertex 1 Run bars away and as many pixels
    // higher on screen as it lies across.
    void PlaceAtCandle(int column, const TGridFrame& frame);
    // Vertex 0 or 1 onto the candle nearest the column at the row's price; the run follows.
    void SnapVertex(int index, int column, int row, const TGridFrame& frame);
    // Both prices move by the rows' difference; the times move by whole bars when the columns
    // fall on different candles, which the answer tells.
    bool DragByBars(const TGridFrame& frame, double fromX, double fromY, double toX, double toY);
    // Vertex 0 onto its nearest candle and vertex 1 Run bars from it; prices stay.
    void SnapToCandle(const TGridFrame& frame);
    // Run from the vertices' time distance in bars of that candle's spacing; the line keeps its
    // own look from now on (the options would reset the run).
    void RecalcRun(const TData* candle);

    int32_t Run = 0; // "Run": bars from vertex 0 to vertex 1, negative toward older bars

protected:
    // Where this tool's options lie.
    virtual const TGannSlots& Slots() const;
    // The tool's extent, each side undefined where the axes cannot say: the line's own is its
    // vertices; the fan and the grid reach further.
    struct TExtent {
        std::optional<double> MinTime, MaxTime, MinPrice, MaxPrice;
    };
    virtual TExtent Extent() const;
    // The line's part of a stored "GannLine" element.
    void ReadGannLineXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // Appends the "GannLine" element.
    void WriteGannLineXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector);
};

// A new Gann tool of class T at the point with its alert for that chart, in the mode the options
// give: how the chart window creates the line, the fan and the grid at the click point.
template <class T>
std::unique_ptr<T> NewGannTool(const TChartObjectContext& context, int32_t instrumentId, int32_t interval,
                               TQuoteSide side, double time, double price) {
    return NewToolWithAlert<T>(context, instrumentId, interval, side, T::AlertSlots, time, price);
}

} // namespace korvane

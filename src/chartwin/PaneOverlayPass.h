#pragma once
#include "chart/ChartObject.h"
#include "chart/MinMaxContainer.h"
#include "chart/OrderLines.h"
#include "chartwin/PaneOverlays.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

class TChartsPropertyHolder;
class TGraphicsSet;
class TGraphicsView;
class THiLowContainer;
class TLayerSet;
class TsignalLabel;
class TData;
class Tgroup;

// What the overlay pass reads of its pane for one paint or data refresh.
struct TPaneOverlayContext {
    TGraphicsSet* Model = nullptr;                     // the pane model; nothing happens without one
    const TChartsPropertyHolder* Properties = nullptr; // the chart's drawing settings
    TLayerSet* Layers = nullptr;                       // the window's layers
    IDrawingPropertyProvider* Provider = nullptr;      // handed to objects while printing
    bool Printing = false;
    bool PricePane = false;       // the pane shows the price view (pane kind 0)
    bool PriceKind = false;       // any price pane kind (also point and figure, Renko, Kagi)
    bool BoxChartBody = false;    // point and figure, Renko or Kagi body
    bool DraggingObjects = false; // objects are being dragged on the pane
    int32_t Interval = 0;         // the window's interval code
    int32_t HighLowInterval = -1; // the body's Hi/Lo interval; -1 none
    std::string HighLowCaption;   // the Hi/Lo interval's caption, before the price texts
    const TsignalLabel* DraggedLabel = nullptr;
    const Tgroup* Selection = nullptr;
};

// The steps of a pane's paint that draw what the chart model brings rather than the user: the
// views' item groups and indicator levels, the indicator name labels, the last-price line with
// the period highest and lowest lines, the spread band, and the high/low period zones, which
// it rebuilds from the high/low container on every data refresh. Owned by its pane (it owns
// the zone records and the highest and lowest lines); main thread.
class TPaneOverlayPass {
public:
    // The context gives the depots, axes and layer of the two period lines.
    explicit TPaneOverlayPass(const TChartObjectContext& lineContext);
    ~TPaneOverlayPass();

    void PaintViewGroups(TCanvas& canvas, const TPaneOverlayContext& pane);
    // Labels of views on a hidden layer are skipped; the others still paint.
    void PaintIndicatorLabels(TCanvas& canvas, const TPaneOverlayContext& pane, bool relayout);
    void PaintPriceLines(TCanvas& canvas, const TPaneOverlayContext& pane);
    // On the price scale (labels of kind 0): the boxes of the highest, lowest and last price,
    // whose rectangles are kept for hit tests. `tickLength` is the scale's long tick.
    void PaintPriceScaleBoxes(TCanvas& canvas, const TPaneOverlayContext& pane, int width, int tickLength);
    // Blends the rows between bid and ask of the canvas's surface toward "CombColor".
    void PaintSpreadBand(TCanvas& canvas, const TPaneOverlayContext& pane);
    // The zone records over the rectangle in "BackMColor", on short intervals of a price pane.
    void PaintZones(TCanvas& canvas, const TPaneOverlayContext& pane, const TRect& rect);
    // Every view refills its visible group with the items of [from, to] on the time axis; a
    // view that fails ends the loop. The pane refits its regression lines and tool alerts
    // after this, in the same data refresh.
    void RefreshVisibleItems(const TPaneOverlayContext& pane, double from, double to);
    // The zones built again from the periods that overlap the visible bars, on short intervals
    // of a price pane of an ordinary chart body; an invalid price view leaves them as they were.
    void RefreshHighLowZones(const TPaneOverlayContext& pane, THiLowContainer& periods);

    TGrMinMaxContainer& Zones() { return zones_; }
    // The price-scale boxes as last painted; empty when not shown.
    using TPriceBoxes = TPriceScaleBoxes;
    const TPriceBoxes& PriceBoxes() const { return boxes_; }
    TlastPay& MaxLine() { return *maxLine_; }
    TlastPay& MinLine() { return *minLine_; }

private:
    void BuildHighLowZones(const TPaneOverlayContext& pane, THiLowContainer& periods);
    // The active view whose last-price line is valid and shown, or none.
    static TGraphicsView* PriceLineView(const TPaneOverlayContext& pane);
    // The period lines follow the view's last-price line and read the zone records.
    void AttachPeriodLines(const TPaneOverlayContext& pane, TGraphicsView& view);

    TGrMinMaxContainer zones_;
    std::unique_ptr<TlastPay> maxLine_, minLine_;
    TPriceBoxes boxes_;
};

// A price-scale box around a chart-area row, open to the right, with the text inside; answers
// its rectangle. The pen is left at the border's width.
struct TPriceLabelPlace {
    int Row = 0, TickLength = 0, Width = 0, BorderWidth = 1;
};
TRect DrawPriceLabelBox(TCanvas& canvas, const TPriceLabelPlace& place, TColor fill, TColor border,
                        const TFontDesc& font, const std::string& text);

// The intervals with highest and lowest lines and zones: all but ticks, 3 minutes and month.
bool IsHighLowInterval(int32_t interval);
// One colour channel moved toward the band colour by the clarity (0 the band colour, 255 the
// channel unchanged).
int SpreadBlend(int channel, int band, int clarity);
// A row of pixels blended so, channel by channel; alpha is kept.
void BlendSpreadRow(uint32_t* pixels, int count, uint32_t band, int clarity);

} // namespace korvane

#pragma once
#include "chart/BgWithAlert.h"
#include "chart/PointLists.h"

namespace korvane {

class TGraphicsView;
class TSignalHolder;

// A line across the whole pane at one price (horizontal) or one time (vertical): the drawing
// tool, and the base of the labelled lines. Drawn and hit only on a chart of its own
// instrument once it has been mapped to one. Stored as "OrtLineHorz" / "OrtLineVert"; a bad
// element raises EbadXMLobjectsFormat "Bad Ortline format". Main thread.
class TOrtLine : public TBgWithAlert {
public:
    enum class TOrientation : int16_t { Horizontal = 0, Vertical = 1 };

    TOrtLine(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TOrtLine> CreateFromXML(const TChartObjectContext& context,
                                                   const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::OrtLine; }
    void ApplyDefaults() override;
    // "alertHorLine", for both orientations.
    uint8_t DefaultAlertMode() const override;
    // A horizontal line watches its price; a vertical one watches none.
    void UpdateAlertPrices() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override;
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<double> GetMinPrice() const override { return PriceExtent(); }
    std::optional<double> GetMaxPrice() const override { return PriceExtent(); }
    std::optional<double> GetMinTime() const override { return TimeExtent(); }
    std::optional<double> GetMaxTime() const override { return TimeExtent(); }
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;

    bool Vertical() const { return Orientation == TOrientation::Vertical; }
    // Drawn and hit on the chart it was last mapped to only when that shows its instrument.
    bool ShownHere() const { return ShownInstrument == -1 || ShownInstrument == InstrumentId; }
    // A vertical line needs no price axis: the chart's own lines cross panes of any prices.
    bool HasAxes() const { return TimeAxis() && (Vertical() || PriceAxis()); }

    double Time;
    double Price;
    TOrientation Orientation = TOrientation::Horizontal;
    int32_t ShownInstrument = -1;

protected:
    // Reads the line's part of a stored element; EbadXMLobjectsFormat "Bad Ortline format".
    void ReadOrtLineXML(const TChartObjectContext& context, const pugi::xml_node& node);
    // "orient", "x" and "y".
    void WritePlace(pugi::xml_node element) const;
    // The line across the canvas at its time (vertical) or price, in the canvas pen.
    void DrawAcross(TCanvas& canvas) const;
    // The three handle points on the canvas area.
    std::array<TPoint, 3> HandlePoints(const TRect& clip) const;

private:
    std::optional<double> PriceExtent() const { return Vertical() ? std::nullopt : std::optional(Price); }
    std::optional<double> TimeExtent() const { return Vertical() ? std::optional(Time) : std::nullopt; }

    TDTList times_; // the stored date-time of Time ("pointDT")
    TRect lastClip_{0, 0, 4096, 4096};
};

// A fixed level of an indicator pane: a horizontal line at the level's value in the level's own
// look, bound to the instance and the view that show it. The view makes them again whenever
// the levels or the look change; they are never saved. Main thread.
class ThorLevel : public TOrtLine {
public:
    ThorLevel(const TChartObjectContext& context, double value, const TSignalHolder* instance,
              const TGraphicsView* view)
        : TOrtLine(context, 0.0, value), Instance(instance), View(view) {}

    const TSignalHolder* Instance;
    const TGraphicsView* View;
};

} // namespace korvane

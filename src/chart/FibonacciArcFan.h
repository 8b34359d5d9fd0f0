#pragma once
#include "chart/PolyLine.h"

#include <array>

namespace korvane {

// Sixteen levels in percent with their checked flags, taken from the options and stored as
// "FibonachiItems" with one "Item" per level.
struct TFibLevelTable {
    static constexpr int Count = 16;
    std::array<bool, Count> Checked{};
    std::array<double, Count> Percent{};

    void ApplyDefaults(int checked0Slot, int percent0Slot);
    // Items past the sixteenth are ignored; levels without an item keep their values. A missing
    // list or a malformed item raises.
    void Read(const pugi::xml_node& items, std::array<double, Count>* lengths);
    void Write(pugi::xml_node parent, const std::array<double, Count>* lengths) const;
    // One of the checked levels passes.
    bool AnyChecked(const std::function<bool(int)>& hit) const;
    // The label text: the percent in general form and "%" ("38.2%").
    static std::string LabelText(double percent);
};

// Up to sixteen concentric half ellipses centred on the second point, their size a percentage of
// the distance between the two points (kept in shape by the axes' arc scale rates when the chart
// zooms); upper halves when the first point is higher, full ellipses with FullArc. Stored as
// "FibonacciArc"; an element without "FullArc" raises "Bad fibonacci arc format". Main thread.
class TFibonacciArc : public TPolyLine {
public:
    TFibonacciArc(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TFibonacciArc> CreateFromXML(const TChartObjectContext& context,
                                                        const pugi::xml_node& node);

    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    // The half-axes of all sixteen levels in pixels from the two vertices.
    void ComputeRadii();
    bool IsFirstPointHigher() const { return Vertices[0].y > Vertices[1].y; }
    double GetRadiusX(int i) const { return radiusX_.at(size_t(i)); }
    double GetRadiusY(int i) const { return radiusY_.at(size_t(i)); }

    TFibLevelTable Levels;
    bool FullArc = false;
    bool ShowConnector = true;
    bool ShowPercent = true;

private:
    bool Upper() const { return FullArc || IsFirstPointHigher(); }
    std::optional<double> TimeExtent(int sign) const;

    std::array<double, TFibLevelTable::Count> radiusX_{}, radiusY_{};
};

// Up to sixteen rays from the earlier point through prices between the two points' prices, at
// percentages of their range, ending under the later point or, with ExtendRight, at the pane's
// edge. Its tool alert watches all sixteen level slots, checked or not. Stored as
// "FibonacciFan"; an element without "ExtendRight", "ShowConnector" or "ShowPercent" raises
// "Bad fibonacci fan format". Main thread.
class TFibFans : public TPolyLine {
public:
    TFibFans(const TChartObjectContext& context, double time, double price);
    // A new fan with its alert for that chart, whose mode the options give.
    static std::unique_ptr<TFibFans> CreateAt(const TChartObjectContext& context, int32_t instrumentId,
                                              int32_t interval, TQuoteSide side, double time, double price);
    static std::unique_ptr<TFibFans> CreateFromXML(const TChartObjectContext& context,
                                                   const pugi::xml_node& node);

    void ApplyDefaults() override;
    uint8_t DefaultAlertMode() const override;
    void UpdateAlertPrices() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int handle, TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    void ComputeLengths();
    bool IsFirstPointHigher() const { return Vertices[0].y > Vertices[1].y; }
    bool IsSecondPointLater() const { return Vertices[1].x > Vertices[0].x; }
    // The price level i points at (the later point's price less or plus its length).
    double LevelPrice(int i) const;
    double GetLevelLength(int i) const { return lengths_.at(size_t(i)); }
    TPoint GetLevelEndPoint(int i) const { return ends_.at(size_t(i)); }
    // The earlier vertex, where the rays start.
    const TFPoint& Origin() const { return Vertices[IsSecondPointLater() ? 0 : 1]; }

    TFibLevelTable Levels;
    bool ExtendRight = false;
    bool ShowConnector = true;
    bool ShowPercent = true;

private:
    const TFPoint& Later() const { return Vertices[IsSecondPointLater() ? 1 : 0]; }

    std::array<double, TFibLevelTable::Count> lengths_{};
    std::array<TPoint, TFibLevelTable::Count> ends_{};
};

} // namespace korvane

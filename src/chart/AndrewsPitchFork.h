#pragma once
#include "chart/AFline.h"
#include "chart/FibonacciArcFan.h"

#include <array>
#include <memory>

namespace korvane {

// Andrew's pitchfork: a median ray from the pivot A through M, the midpoint of the reaction
// points B and C (the median line's vertices), and up to sixteen levels of lines parallel to it
// at a percentage of H = M - B on both sides (100 % runs through B and C), C's side in
// lowColor, B's side in highColor, level 0 once in the main colour. With a checked level above
// 100 % a cross line at the widest level replaces the segment B-C. Lines are carried to the
// pane's edge at every paint. Stored as "AndrewsPitchFork"; a missing level list raises
// "Bad Andrews PitchFork format". Main thread.
class TAndrewsPitchFork : public TBg {
public:
    TAndrewsPitchFork(const TChartObjectContext& context, double time, double price);
    ~TAndrewsPitchFork() override;
    static std::unique_ptr<TAndrewsPitchFork> CreateFromXML(const TChartObjectContext& context,
                                                            const pugi::xml_node& node);

    void ApplyDefaults() override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // The pivot A follows the mouse while placing.
    void PlaceByMouse(int action, double time, double price) override;
    // 0 and 1 move B and C (M follows), 2 slides A along the median's line.
    void MoveHandle(int handle, TPoint p) override;
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    // The whole fork moves with the chart's prices.
    void ShiftPrices(double delta) override;

    // The start point becomes M, after the median line's vertices moved.
    void CenterStart();
    TPolyLine& MedianLine() { return *median_; }
    TAFline& LevelLine(int j) const { return *lines_.at(size_t(j)); }
    // The largest checked level (at least 0).
    double WidestLevel() const;

    TFibLevelTable Levels; // values in percent of H
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    bool ExtendRight = false, ExtendLeft = false;
    bool ShowConnector = true, ShowPercent = true, PercentRight = false, ShowPrice = false, ExtPercent = true;
    TColor lowColor = 0;  // "lowColor": C's side
    TColor highColor = 0; // "highColor": B's side

private:
    TChartObjectContext LineContext();
    void BuildLines();
    TPoint Pixel(TFPoint v) const;
    TFPoint Value(TPoint p) const;
    TFPoint FValue(TFPoint p) const;
    void PlaceLevel(int j, TFPoint from, TFPoint far, TFPoint shift, TColor color, const std::string& text,
                    TCanvas& canvas, const TPaintContext& context);
    bool HitTestBody(TPoint p) const;
    template <class Get, class Better> std::optional<double> Extreme(Get get, Better better) const;

    std::array<std::unique_ptr<TAFline>, 32> lines_;
    std::unique_ptr<TPolyLine> median_;
    TDTList times_; // "StartDT", "EndDT"
    TRect lastClip_{0, 0, 4096, 4096};
};

} // namespace korvane

#pragma once
#include "chart/BaseFibonachi.h"

namespace korvane {

// Vertical lines at times beyond the end point, at percentages of the start-to-end span (0 %
// on the end, 100 % one span after it), with their percent written up the pane. Stored as
// "VerticalFibonachi". Main thread.
class TVerticalFibonachi : public TBaseFibonachi {
public:
    TVerticalFibonachi(const TChartObjectContext& context, double time, double price);
    static std::unique_ptr<TVerticalFibonachi> CreateFromXML(const TChartObjectContext& context,
                                                             const pugi::xml_node& node);

    void UpdateLevels() override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // While placing, the end never goes left of both the start and the current end.
    void PlaceByMouse(int action, double time, double price) override;
    int HitTestHandle(TPoint p) override;
    // Handle 1 moves the end; the start stays.
    void MoveHandle(int handle, TPoint p) override;
    TBg* HitTest(TPoint p) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

protected:
    const TFibonacciSlots& Slots() const override;
    const char* ElementName() const override { return "VerticalFibonachi"; }
    void BuildLines() override;
    std::unique_ptr<TBg> LoadLevelXML(const TChartObjectContext& context,
                                      const pugi::xml_node& node) override;
    void PaintBody(TCanvas& canvas, const TPaintContext& context) override;
    void PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) override;

private:
    int Middle() const;
};

// The retracement tool: horizontal lines at prices between and beyond the two points (0 % at
// the end's price, 100 % at the start's), with percent and price labels on either side, and a
// level alert watching the checked levels' prices in the Fibonacci alert list. Stored as
// "HorizontalFibonachi". Main thread.
class THorizontalFibonachi : public TBaseFibonachi {
public:
    THorizontalFibonachi(const TChartObjectContext& context, double time, double price);
    // A new tool with its level alert for that chart, whose mode the options give.
    static std::unique_ptr<THorizontalFibonachi> CreateWithAlert(const TChartObjectContext& context,
                                                                 int32_t instrumentId, int32_t interval,
                                                                 TQuoteSide side, double time, double price);
    static std::unique_ptr<THorizontalFibonachi> CreateFromXML(const TChartObjectContext& context,
                                                               const pugi::xml_node& node);

    void UpdateLevels() override;
    // The checked levels are watched at their lines' prices.
    void UpdateAlertPrices() override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    int HitTestHandle(TPoint p) override;
    // Handle 0 moves the start, 1 the end.
    void MoveHandle(int handle, TPoint p) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    // The texts left and right of a level at that price, as painted.
    std::pair<std::string, std::string> LevelTexts(int i, double price) const;

protected:
    const TFibonacciSlots& Slots() const override;
    const char* ElementName() const override { return "HorizontalFibonachi"; }
    void BuildLines() override;
    std::unique_ptr<TBg> LoadLevelXML(const TChartObjectContext& context,
                                      const pugi::xml_node& node) override;
    void PaintBody(TCanvas& canvas, const TPaintContext& context) override;
    void PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) override;
    void PaintLevelHandles(int, TCanvas&, const TPaintContext&) override {}
    // The levels share their columns: found once per hit test.
    bool MayHitLevels(TPoint p) override;
    bool HitTestLevel(int i, TPoint p) override;
    bool HitTestRectLevel(int i, const TRect& rect, bool flag) override;

private:
    double LevelPrice(int i) const;
    int PriceDecimals() const;

    int hitLeft_ = 0, hitRight_ = 0;
};

} // namespace korvane

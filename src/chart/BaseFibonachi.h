#pragma once
#include "chart/BgWithAlert.h"
#include "chart/PointLists.h"

#include <array>
#include <memory>

namespace korvane {

// The option slots a Fibonacci tool takes its defaults from (indexes into the drawing tables;
// -1 where the tool has no such option).
struct TFibonacciSlots {
    int Color, Width, Style, Font, Checked0, Percent0, ExtRight, ExtLeft, ShowConnector, ShowPercent,
        PercentLeft, ShowPrice, PercentRight, PriceRight, PriceLeft, ExtPercent, Alerts;
};

// Base of the Fibonacci level tools: a start and an end point in axis values and sixteen levels
// in percent, each drawn through one owned line object that the derived tool positions from
// the two points (UpdateLevels). Paints, hit-tests, moves and stores the levels as one object;
// a bad stored element raises EbadXMLobjectsFormat "Bad Fibonacci format". Main thread.
class TBaseFibonachi : public TBgWithAlert {
public:
    static constexpr int LevelCount = 16;

    TBaseFibonachi(const TChartObjectContext& context, double time, double price);
    ~TBaseFibonachi() override;

    void ApplyDefaults() override;
    // The tool's alert option, none for a tool without one.
    uint8_t DefaultAlertMode() const override;
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    void PlaceByMouse(int action, double time, double price) override;
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    void ShiftPrices(double delta) override;
    void ReleaseCorrector() override;

    // Level positions from the two points, all sixteen, checked or not.
    virtual void UpdateLevels() = 0;

    bool IsLevelChecked(int i) const { return checked_.at(size_t(i)); }
    void SetLevelChecked(int i, bool checked) { checked_.at(size_t(i)) = checked; }
    double GetLevelValue(int i) const { return values_.at(size_t(i)); }
    void SetLevelValue(int i, double value) { values_.at(size_t(i)) = value; }
    TBg* GetLevelLine(int i) const { return lines_.at(size_t(i)).get(); }
    int FirstCheckedLevel() const;
    // The value as its label shows it: one decimal and "%" ("61.8%").
    static std::string PercentText(double value);

    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    bool ExtendRight = false, ExtendLeft = false;
    bool ShowConnector = true, ShowPercent = true, PercentRight = false, PriceRight = false;
    bool PercentLeft = false, PriceLeft = false, ShowPrice = false, ExtPercent = true;

protected:
    virtual const TFibonacciSlots& Slots() const = 0;
    virtual const char* ElementName() const = 0;
    // Sixteen fresh level lines at (0, 0).
    virtual void BuildLines() = 0;
    // The level line read from its stored element.
    virtual std::unique_ptr<TBg> LoadLevelXML(const TChartObjectContext& context,
                                              const pugi::xml_node& node) = 0;
    virtual void PaintBody(TCanvas& canvas, const TPaintContext& context) = 0;
    virtual void PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) = 0;
    virtual void PaintLevelHandles(int i, TCanvas& canvas, const TPaintContext& context) {
        GetLevelLine(i)->PaintHandles(canvas, context);
    }
    // Before the levels are hit-tested: false when none of them can be hit at that point.
    virtual bool MayHitLevels(TPoint) { return true; }
    virtual bool HitTestLevel(int i, TPoint p) { return GetLevelLine(i)->HitTest(p) != nullptr; }
    virtual bool HitTestRectLevel(int i, const TRect& rect, bool flag) {
        return GetLevelLine(i)->HitTestRect(rect, flag) != nullptr;
    }

    // One of the checked levels that have a line passes.
    bool AnyLevel(const std::function<bool(int)>& hit) const;
    void SetLevelLine(int i, std::unique_ptr<TBg> line) { lines_.at(size_t(i)) = std::move(line); }
    // The element with the base's attributes and levels; derived tools append their own.
    pugi::xml_node WriteFibonacciXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector);
    // Reads the base's part of a stored element.
    void ReadFibonacciXML(const TChartObjectContext& context, const pugi::xml_node& node);
    TChartObjectContext LineContext();
    int X(double time) const;
    int Y(double price) const;
    const TRect& LastClip() const { return lastClip_; }

private:
    std::array<bool, LevelCount> checked_{};
    std::array<double, LevelCount> values_{};
    std::array<std::unique_ptr<TBg>, LevelCount> lines_;
    TDTList times_; // "StartDT", "EndDT"
    TRect lastClip_{0, 0, 4096, 4096};
};

// A level label's font: the tool's, in its font colour blended by the layer's clarity.
TFontDesc LabelFont(const TBg& tool);
// Labels and outlines leave what lies under them.
void ClearBrush(TCanvas& canvas);

} // namespace korvane

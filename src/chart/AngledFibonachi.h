#pragma once
#include "chart/AFline.h"
#include "chart/BaseFibonachi.h"

namespace korvane {

// A trend line (the base line) and sixteen copies of it shifted by percentages of the offset
// from S, the base line's midpoint, to the end point E (0 % is the base line, 100 % the base
// line moved by S→E), each labelled with its percent at its left end. Its tool alert watches
// one price per level, checked or not, wherever the alert time lies on that level's line. May
// also live in a trend line's sub-group; that line then frees it. Stored as "AngledFibonachi".
// Main thread.
class TAngledFibonachi : public TBaseFibonachi, public ILineFollower {
public:
    // A tool without an alert (previews).
    TAngledFibonachi(const TChartObjectContext& context, double time, double price);
    ~TAngledFibonachi() override;
    // A new tool with its alert for that chart, whose mode the options give.
    static std::unique_ptr<TAngledFibonachi> CreateWithAlert(const TChartObjectContext& context,
                                                             int32_t instrumentId, int32_t interval,
                                                             TQuoteSide side, double time, double price);
    static std::unique_ptr<TAngledFibonachi> CreateFromXML(const TChartObjectContext& context,
                                                           const pugi::xml_node& node);

    TChartObjectKind Kind() const override { return TChartObjectKind::AngledFibonacci; }
    bool FreedByItsLine() const override { return ownerLine_ != nullptr; }
    void UpdateAlertPrices() override;
    void UpdateLevels() override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    // 0 and 1: the base line's vertices; 2: the end point.
    int HitTestHandle(TPoint p) override;
    void MoveHandle(int handle, TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    void RemapTimes(IPrimitivProtertyCorrector* corrector) override;
    // The end point's price moves; the levels follow.
    void ShiftPrices(double delta) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;

    // S becomes the base line's midpoint and E keeps its distance from S on the perpendicular,
    // on the side it lay.
    void PlaceEndFromBase();
    // The trend line whose sub-group holds the tool shifted its prices.
    void ShiftWithOwnerLine(double delta) override;
    void SetOwnerLine(TPolyLine* line) { ownerLine_ = line; }

    TPolyLine& BaseLine() { return *baseLine_; }
    TAFline& LevelLine(int i) const { return static_cast<TAFline&>(*GetLevelLine(i)); }

protected:
    const TFibonacciSlots& Slots() const override;
    const char* ElementName() const override { return "AngledFibonachi"; }
    void BuildLines() override;
    std::unique_ptr<TBg> LoadLevelXML(const TChartObjectContext& context,
                                      const pugi::xml_node& node) override;
    void PaintBody(TCanvas& canvas, const TPaintContext& context) override;
    void PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) override;
    bool HitTestLevel(int i, TPoint p) override;
    bool AlertStartsAtMarket() const override { return false; }

private:
    TFPoint PixelF(double time, double price) const;
    TFPoint ValueOf(TFPoint pixel) const;

    std::unique_ptr<TPolyLine> baseLine_;
    TPolyLine* ownerLine_ = nullptr;
};

} // namespace korvane

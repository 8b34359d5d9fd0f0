#pragma once
#include "chart/GannLine.h"

#include <array>

namespace korvane {

// The Gann line with eight rays from its first vertex at 1/8, 1/4, 1/3, 1/2, 2, 3, 4 and 8
// times its slope, each drawn to where it leaves the pane. Its alert always watches nine
// prices: the rays in slots 0–7, the Gann line in slot 8 (a stored count other than nine is
// read as nine). Stored as "GannFan" around its "GannLine". Main thread.
class TGannFan : public TGannLine {
public:
    static constexpr int RayCount = 8;
    static constexpr int AlertSlots = RayCount + 1;

    using TGannLine::TGannLine;
    // A new fan at the point with its alert for that chart, in the mode the options give.
    static std::unique_ptr<TGannFan> CreateAt(const TChartObjectContext& context, int32_t instrumentId,
                                              int32_t interval, const std::string& side, double time,
                                              double price);
    static std::unique_ptr<TGannFan> CreateFromXML(const TChartObjectContext& context,
                                                   const pugi::xml_node& node);

    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    std::optional<TBounds> GetBounds() const override;
    std::optional<double> GetMinPrice() const override;
    std::optional<double> GetMaxPrice() const override;
    std::optional<double> GetMinTime() const override;
    std::optional<double> GetMaxTime() const override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void UpdateAlertPrices() override;

    // Where each ray from vertex 0 leaves the clip rectangle; kept for the hit tests.
    void ComputeRayEnds(const TRect& clip);
    TPoint GetRayEnd(int i) const { return rayEnds_.at(size_t(i)); }

protected:
    const TGannSlots& Slots() const override;

private:
    std::array<TPoint, RayCount> RayEndsIn(const TRect& clip) const;
    // The extent over the vertices and the ends of the flattest and the steepest ray.
    TBounds Extent() const;

    std::array<TPoint, RayCount> rayEnds_{};
};

} // namespace korvane

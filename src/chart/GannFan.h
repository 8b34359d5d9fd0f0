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
    static std::unique_ptr<TGannFan> CreateFromXML(const TChartObjectContext& context,
                                                   const pugi::xml_node& node);

    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void UpdateAlertPrices() override;

    // Where each ray from vertex 0 leaves the clip rectangle; kept for the hit tests.
    void ComputeRayEnds(const TRect& clip);
    TPoint GetRayEnd(int i) const { return rayEnds_.at(size_t(i)); }

protected:
    const TGannSlots& Slots() const override;
    // Over the vertices and the ends of the flattest and the steepest ray.
    TExtent Extent() const override;

private:
    std::array<TPoint, RayCount> RayEndsIn(const TRect& clip) const;

    std::array<TPoint, RayCount> rayEnds_{};
};

} // namespace korvane

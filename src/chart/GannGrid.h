#pragma once
#include "chart/GannLine.h"

#include <vector>

namespace korvane {

// One line of a Gann grid, from the pane's top edge to its bottom edge, in pixels.
struct TGannGridLine {
    TPoint Upper, Lower;
};

// The Gann line repeated across the pane in two families of parallel lines spaced by its
// horizontal extent in pixels: one parallel to the line, one to the other diagonal of its box.
// The lines are worked out at every paint over the pane; a line vertical or horizontal on
// screen keeps the previous ones. Its alert watches one price per line, the count following
// the lines. Stored as "GannGrid" around its "GannLine". Main thread.
class TGannGrid : public TGannLine {
public:
    using TGannLine::TGannLine;
    static std::unique_ptr<TGannGrid> CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node);

    void PaintExtras(TCanvas& canvas, const TPaintContext& context) override;
    // Near or across any grid line, the Gann line's own included; the layer is not asked.
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) override;
    void UpdateAlertPrices() override;

    // The grid lines over the clip rectangle (the Gann line itself not among them); unchanged
    // when the line is vertical or horizontal on screen.
    void ComputeGridLines(const TRect& clip);
    const std::vector<TGannGridLine>& GridLines() const { return lines_; }

protected:
    const TGannSlots& Slots() const override;
    // The pane of the last paint in axis values.
    TExtent Extent() const override;

private:
    // Both families over the clip rectangle; none for a line vertical or horizontal on screen.
    std::optional<std::vector<TGannGridLine>> LinesIn(const TRect& clip, bool withGannLine) const;

    std::vector<TGannGridLine> lines_;
};

} // namespace korvane

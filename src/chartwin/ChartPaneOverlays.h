#pragma once
#include "chartwin/PaneOverlays.h"

#include <memory>

namespace korvane {

class TGraphicsSet;
class TPaneOverlayPass;
struct TPaneOverlayContext;

// The overlay steps of a chart pane done by the overlay pass: what the pane's models, its body
// (property holder, layers, chart model) and its own flags say is handed to the pass for each
// step. Zones and price lines belong to the pane's first model (the price view's); view groups
// and labels are painted for every model of the pane. Owned by its pane; main thread.
class TChartPaneOverlays : public TPaneOverlays {
public:
    explicit TChartPaneOverlays(TGrFrame& pane);
    ~TChartPaneOverlays() override;

    void PaintHighLowZones(TCanvas& canvas, int width, int height) override;
    void PaintSpreadBand(TCanvas& canvas, int width, int height) override;
    void PaintViewGroups(TCanvas& canvas) override;
    void PaintPriceLines(TCanvas& canvas) override;
    void PaintIndicatorLabels(TCanvas& canvas) override;
    void PaintPriceScaleBoxes(TCanvas& canvas, int width, int height) override;
    TPriceScaleBoxes PriceScaleBoxes() const override;
    bool GridShown() const override;
    void PaintTimeGridLines(TCanvas& canvas, int height) override;
    void PaintVertLines(TCanvas& canvas, const TPaintContext& context) override;
    void PaintTimeTicks(TCanvas& canvas, int width, int height) override;
    void RefreshVisibleData(double from, double to) override;
    void RefreshHighLowZones() override;
    T_o_Label* PeriodLineLabel(bool highest) override;

    TPaneOverlayPass& Pass() { return *pass_; }

private:
    TPaneOverlayContext Context(TGraphicsSet* model) const;
    template <class F> void ForEachModel(F f);

    std::unique_ptr<TPaneOverlayPass> pass_;
};

} // namespace korvane

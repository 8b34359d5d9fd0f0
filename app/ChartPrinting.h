#pragma once
#include "chartwin/ChartPrintForm.h"

#include <memory>

namespace korvane {

class TChartBodyPage;
class TPrint_prev;

// Printing from the chart panes' "Print" menu: "Page setup" over the program options, and the one
// print preview form, which shows or prints a chart body (IChartPrintForm, bound while it lives).
// Registers the three pane menu commands while it lives. Owned by the composition step; main thread.
class TChartPrinting final : public IChartPrintForm {
public:
    TChartPrinting();
    ~TChartPrinting() override;
    TChartPrinting(const TChartPrinting&) = delete;
    TChartPrinting& operator=(const TChartPrinting&) = delete;

    TPrint_prev& Preview() { return *preview_; }
    void ShowPreview(TGrFrameSet& body) override;
    void Print(TGrFrameSet& body) override;

private:
    std::unique_ptr<TChartBodyPage> page_;
    std::unique_ptr<TPrint_prev> preview_;
};

} // namespace korvane

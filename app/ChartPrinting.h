#pragma once
#include <memory>

namespace korvane {

class TChartBodyPage;
class TPrint_prev;

// Printing from the chart panes' "Print" menu: "Page setup" over the program options, and the one
// print preview form, which shows or prints the pane's chart body. Registers the three pane menu
// commands while it lives. Owned by the composition step; main thread.
class TChartPrinting {
public:
    TChartPrinting();
    ~TChartPrinting();
    TChartPrinting(const TChartPrinting&) = delete;
    TChartPrinting& operator=(const TChartPrinting&) = delete;

    TPrint_prev& Preview() { return *preview_; }

private:
    std::unique_ptr<TChartBodyPage> page_;
    std::unique_ptr<TPrint_prev> preview_;
};

} // namespace korvane

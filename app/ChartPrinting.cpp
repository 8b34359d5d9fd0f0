/*
 * Binds itself as the chart print form and registers the pane menu's page-setup, preview and print
 * commands while it lives. ShowPreview and Print first point the single page at the given chart
 * body, then hand that page to the one preview form.
 */
#include "ChartPrinting.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenuItems.h"
#include "core/Seam.h"
#include "dialogs/ChartBodyPage.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrintSetup.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {
// The destructor erases commands by this list, so it must name exactly the keys the constructor
// sets.
const char* const PrintCommands[] = {"Pagesetup1", "Preview", "Print"};
} // namespace

TChartPrinting::TChartPrinting()
    : page_(std::make_unique<TChartBodyPage>()), preview_(std::make_unique<TPrint_prev>()) {
    auto& commands = PaneMenuCommands();
    commands["Pagesetup1"] = [](TGrFrame&, double) {
        // Page setup is skipped when no program options are available.
        if (TProgramOptions* options = ProgramOptions())
            ShowPrintSetup(*options);
    };
    commands["Preview"] = [](TGrFrame& pane, double) {
        if (TGrFrameSet* body = pane.Body())
            body->ShowPrintPreview();
    };
    commands["Print"] = [](TGrFrame& pane, double) {
        if (TGrFrameSet* body = pane.Body())
            body->PrintChart();
    };
    BindSeam<IChartPrintForm>(this);
}

// Unbinds before erasing the commands, reversing the constructor's order.
TChartPrinting::~TChartPrinting() {
    BindSeam<IChartPrintForm>(nullptr);
    for (const char* name : PrintCommands)
        PaneMenuCommands().erase(name);
}

void TChartPrinting::ShowPreview(TGrFrameSet& body) {
    // The page keeps the body pointer after this returns, until the next call replaces it.
    page_->SetBody(&body);
    preview_->ShowPreview(page_.get());
}

void TChartPrinting::Print(TGrFrameSet& body) {
    page_->SetBody(&body);
    preview_->PrintChart(page_.get());
}

} // namespace korvane

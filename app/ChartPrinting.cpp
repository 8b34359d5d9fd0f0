#include "ChartPrinting.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenu.h"
#include "dialogs/ChartBodyPage.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrintSetup.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {
const char* const PrintCommands[] = {"Pagesetup1", "Preview", "Print"};
} // namespace

TChartPrinting::TChartPrinting()
    : page_(std::make_unique<TChartBodyPage>()), preview_(std::make_unique<TPrint_prev>()) {
    auto& commands = PaneMenuCommands();
    commands["Pagesetup1"] = [](TGrFrame&, double) {
        if (TProgramOptions* options = ProgramOptions())
            ShowPrintSetup(*options);
    };
    commands["Preview"] = [this](TGrFrame& pane, double) {
        page_->SetBody(pane.Body());
        preview_->ShowPreview(page_.get());
    };
    commands["Print"] = [this](TGrFrame& pane, double) {
        page_->SetBody(pane.Body());
        preview_->PrintChart(page_.get());
    };
}

TChartPrinting::~TChartPrinting() {
    for (const char* name : PrintCommands)
        PaneMenuCommands().erase(name);
}

} // namespace korvane

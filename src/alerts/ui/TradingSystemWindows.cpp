#include "alerts/ui/TradingSystemWindows.h"

#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemsAlerts.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneTradingSystemsList.h"

namespace korvane {

namespace {

constexpr const char* ViewTradingSystemsItem = "ViewTradingSystems";

} // namespace

TTradingSystemWindows::TTradingSystemWindows() {
    PaneMenuCommands()[ViewTradingSystemsItem] = [this](TGrFrame& pane, double) {
        TGrFrameSet* body = pane.Body();
        TGraphBase_Window* chart = body ? body->OwnerWindow() : nullptr;
        if (!set_ || !chart)
            return;
        TTradingSystemsListArgs args;
        args.ChartMode = true;
        args.InstrumentId = chart->InstrumentId();
        args.Pane = &pane;
        args.Chart = chart;
        args.Side = QuoteSideText(chart->Side());
        args.Interval = chart->Interval();
        args.PreselectId = PendingTradingSystemId();
        ShowTradingSystemsListEditor(*set_, args, chart);
    };
}

TTradingSystemWindows::~TTradingSystemWindows() {
    PaneMenuCommands().erase(ViewTradingSystemsItem);
    SetTradingSystems(nullptr);
}

void TTradingSystemWindows::SetTradingSystems(TTradingSystemsSet* set) {
    if (set_)
        set_->SetAlertWindow(nullptr);
    set_ = set;
    alerts_.reset();
    if (!set_)
        return;
    alerts_ = std::make_unique<TfmTradingSystemsAlerts>(*set_);
    set_->SetAlertWindow(alerts_.get());
}

void TTradingSystemWindows::ShowRunningTradingSystems() {
    if (set_)
        ShowTradingSystemsListEditor(*set_, {});
}

} // namespace korvane

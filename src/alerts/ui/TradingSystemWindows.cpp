/*
 * Connects the set of running trading systems to the windows that show it. The constructor
 * registers a pane menu command that opens the systems list editor in chart mode for that pane's
 * chart, and the destructor removes the command and drops the set. SetTradingSystems swaps the
 * set, detaching the old set from its alerts window and creating a fresh alerts window for a new
 * set. The per-instance commands all resolve the instance id through Holder, and they do nothing
 * or return false when no set is given or the id names no holder.
 */
#include "alerts/ui/TradingSystemWindows.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/TradingSystemEventView.h"
#include "alerts/ui/TradingSystemOffer.h"
#include "alerts/ui/TradingSystemsAlerts.h"
#include "alerts/ui/TradingSystemsListEditor.h"
#include "alerts/ui/TradingSystemsSetNotified.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneTradingSystemsList.h"

namespace korvane {

namespace {

constexpr const char* ViewTradingSystemsItem = "ViewTradingSystems";

} // namespace

TTradingSystemWindows::TTradingSystemWindows() {
    // The command ignores its double argument and opens nothing when no set is given or the pane
    // has no body or owner window.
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
    // Clearing the set here detaches the alerts window from the set before the unique_ptr destroys
    // that window.
    SetTradingSystems(nullptr);
}

void TTradingSystemWindows::SetTradingSystems(TTradingSystemsSet* set) {
    // The old set is detached before alerts_ is reset, so it is never left pointing at a destroyed
    // window.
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

TtradingSystemHolder* TTradingSystemWindows::Holder(const std::string& instanceId) const {
    // dynamic_cast gives null when the found entry is not a TtradingSystemHolder, so such entries
    // are handled like unknown ids.
    return set_ ? dynamic_cast<TtradingSystemHolder*>(set_->FindByInstanceId(instanceId)) : nullptr;
}

bool TTradingSystemWindows::EditTradingSystemParams(const std::string& instanceId, QWidget*) {
    TtradingSystemHolder* holder = Holder(instanceId);
    return holder && EditTradingSystemInstance(*set_, *holder);
}

void TTradingSystemWindows::ToggleTradingSystemTrading(const std::string& instanceId) {
    // A halted instance is not started, as in the list of systems.
    if (TtradingSystemHolder* holder = Holder(instanceId); holder && !holder->Failed())
        set_->SetTradingSystemTrading(*holder, !holder->IsTrading());
}

bool TTradingSystemWindows::EditTradingSystemScript(const std::string& instanceId, QWidget* owner) {
    const TtradingSystemHolder* holder = Holder(instanceId);
    return holder && OpenTradingSystemScript(*holder, owner);
}

void TTradingSystemWindows::ShowTradingSystemNotifications(const std::string& instanceId, QWidget* owner) {
    // The id must resolve to a holder before its record is fetched; a record alone does not open
    // the window.
    if (TSHrecord* record = set_ && Holder(instanceId) ? set_->Record(instanceId) : nullptr)
        korvane::ShowTradingSystemNotifications(*set_, *record, owner);
}

void TTradingSystemWindows::ShowTradingSystemEvents(const std::string& instanceId, QWidget* owner) {
    if (TSHrecord* record = set_ && Holder(instanceId) ? set_->Record(instanceId) : nullptr)
        korvane::ShowTradingSystemEvents(*record, owner);
}

} // namespace korvane

/*
 * Fills the trading-system part of an indicator popup and wires each item to a command on the
 * running instance; also adds the trend pane on demand. The items and the separator are visible
 * only when the instance is a TSHforIF. Each handler captures the instance id and a guarded pane
 * pointer, so a click after the pane is destroyed does nothing. The edit commands refresh the
 * chart body only when the service reports a change; delete refreshes it every time.
 */
#include "chartwin/PaneTradingSystemCommands.h"

#include "chart/SHforIF.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneTradingSystemsList.h"
#include "chartwin/TradingSystemMenuCommands.h"
#include "core/Seam.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {

constexpr const char* Popup = "SignalPopupMenu";

// Every pane's mouse selection is cleared before the instance is removed, and the body refreshes
// afterwards; without a body or the service nothing happens.
void DeleteTradingSystem(TGrFrame& pane, const std::string& instanceId) {
    TGrFrameSet* body = pane.Body();
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!body || !systems)
        return;
    for (int i = 0; i < body->GetPaneCount(); ++i)
        body->GetPane(i)->Mouse().ClearSelection();
    systems->RemoveTradingSystem(instanceId);
    body->RefreshDefault();
}

void RefreshBody(TGrFrame& pane) {
    if (TGrFrameSet* body = pane.Body())
        body->RefreshDefault();
}

void DetachTradingSystem(TGrFrame& pane, const std::string& instanceId) {
    // The detach goes to the price pane, which holds the attached groups, whichever pane the menu
    // was opened on.
    if (TGrFrame* price = pane.Body() ? pane.Body()->GetPricePane() : nullptr)
        price->TradingSystems().Detach(instanceId);
}

} // namespace

void AddTradingSystemItems(QMenu& menu, TGrFrame& pane, const TSignalHolder& instance) {
    const auto* mirrored = dynamic_cast<const TSHforIF*>(&instance);
    AddNamedSeparator(menu, "N22")->setVisible(mirrored != nullptr);
    QAction* params = AddPopupRuleItem(menu, Popup, "EditTS", "Edit Trading System Properties");
    QAction* startStop = AddPopupRuleItem(menu, Popup, "StartStopTS", "Start/Stop Auto-Trade Mode");
    QAction* script = AddPopupRuleItem(menu, Popup, "EditTSS", "Edit Trading _ystem");
    QAction* remove = AddPopupRuleItem(menu, Popup, "DelTS", "Delete Trading System");
    QAction* detach = AddPopupRuleItem(menu, Popup, "DetachTS", "Detach Trading System");
    QAction* notifications = AddPopupRuleItem(menu, Popup, "ParamsEnabledTS", "View Parameters Enabled");
    QAction* events = AddPopupRuleItem(menu, Popup, "WievEventTS", "View Trading System Events");
    QAction* summary = AddPopupRuleItem(menu, Popup, "ShowSystem", "Show Active Trading Systems Summary");
    const std::initializer_list<QAction*> items{params, startStop,     script, remove,
                                                detach, notifications, events, summary};
    // For any other instance all eight items stay in the menu but hidden, and no handler is
    // connected.
    if (!mirrored) {
        for (QAction* item : items)
            item->setVisible(false);
        return;
    }
    // The windows these open live with the trading systems; without them the items are disabled.
    for (QAction* item : {params, startStop, script, notifications, events})
        item->setEnabled(Seam<ITradingSystemMenuCommands>() != nullptr);
    // The mirrored instance goes with its line: the commands keep the running instance's id.
    QPointer<TGrFrame> guard(&pane);
    // bind takes guard and id by reference, but the handlers copy both, so they do not depend on
    // this function's locals or on the instance after the menu is built.
    const std::string id = mirrored->MirroredInstanceId();
    auto bind = [&guard, &id](QAction* item, void (*command)(TGrFrame&, const std::string&)) {
        QObject::connect(item, &QAction::triggered, item, [guard, id, command] {
            if (guard)
                command(*guard, id);
        });
    };
    bind(params, [](TGrFrame& p, const std::string& i) {
        if (auto* commands = Seam<ITradingSystemMenuCommands>();
            commands && commands->EditTradingSystemParams(i, &p))
            RefreshBody(p);
    });
    bind(startStop, [](TGrFrame&, const std::string& i) {
        if (auto* commands = Seam<ITradingSystemMenuCommands>())
            commands->ToggleTradingSystemTrading(i);
    });
    bind(script, [](TGrFrame& p, const std::string& i) {
        if (auto* commands = Seam<ITradingSystemMenuCommands>();
            commands && commands->EditTradingSystemScript(i, &p))
            RefreshBody(p);
    });
    // Delete and detach take the running instance's id, not the mirrored one's, so they act on the
    // system itself.
    bind(remove, DeleteTradingSystem);
    bind(detach, DetachTradingSystem);
    bind(notifications, [](TGrFrame& p, const std::string& i) {
        if (auto* commands = Seam<ITradingSystemMenuCommands>())
            commands->ShowTradingSystemNotifications(i, &p);
    });
    bind(events, [](TGrFrame& p, const std::string& i) {
        if (auto* commands = Seam<ITradingSystemMenuCommands>())
            commands->ShowTradingSystemEvents(i, &p);
    });
    bind(summary, ShowTradingSystemWindow);
}

// Does nothing without a price pane, when a trend pane already exists, or when no attached system
// has trend outputs; otherwise it adds the pane and lays out the trading-system panes again.
void ShowTrendPane(TGrFrame& pane) {
    TGrFrameSet* body = pane.Body();
    TGrFrame* price = body ? body->GetPricePane() : nullptr;
    if (!price || body->HasTradingSystemPane() || price->TradingSystems().CountTrendSystems() < 1)
        return;
    body->AddTrendPane();
    body->ArrangeTradingSystemPanes();
}

} // namespace korvane

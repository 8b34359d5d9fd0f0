#include "chartwin/PaneTradingSystemCommands.h"

#include "chart/SHforIF.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouse.h"
#include "core/Seam.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {

constexpr const char* Popup = "SignalPopupMenu";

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

void DetachTradingSystem(TGrFrame& pane, const std::string& instanceId) {
    if (TGrFrame* price = pane.Body() ? pane.Body()->GetPricePane() : nullptr)
        price->TradingSystems().Detach(instanceId);
}

} // namespace

void AddTradingSystemItems(QMenu& menu, TGrFrame& pane, const TSignalHolder& instance) {
    const auto* mirrored = dynamic_cast<const TSHforIF*>(&instance);
    AddNamedSeparator(menu, "N22")->setVisible(mirrored != nullptr);
    QAction* remove = AddPopupRuleItem(menu, Popup, "DelTS", "Delete Trading System");
    QAction* detach = AddPopupRuleItem(menu, Popup, "DetachTS", "Detach Trading System");
    if (!mirrored) {
        remove->setVisible(false);
        detach->setVisible(false);
        return;
    }
    // The mirrored instance goes with its line: the commands keep the running instance's id.
    QPointer<TGrFrame> guard(&pane);
    const std::string id = mirrored->MirroredInstanceId();
    QObject::connect(remove, &QAction::triggered, remove, [guard, id] {
        if (guard)
            DeleteTradingSystem(*guard, id);
    });
    QObject::connect(detach, &QAction::triggered, detach, [guard, id] {
        if (guard)
            DetachTradingSystem(*guard, id);
    });
}

void ShowTrendPane(TGrFrame& pane) {
    TGrFrameSet* body = pane.Body();
    TGrFrame* price = body ? body->GetPricePane() : nullptr;
    if (!price || body->HasTradingSystemPane() || price->TradingSystems().CountTrendSystems() < 1)
        return;
    body->AddTrendPane();
    body->ArrangeTradingSystemPanes();
}

} // namespace korvane

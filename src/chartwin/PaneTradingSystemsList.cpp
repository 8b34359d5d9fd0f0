#include "chartwin/PaneTradingSystemsList.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenuItems.h"

#include <QTimer>

namespace korvane {

namespace {

std::string& Pending() {
    static std::string id;
    return id;
}

} // namespace

const std::string& PendingTradingSystemId() {
    return Pending();
}

void ShowTradingSystemWindow(TGrFrame& pane, const std::string& instanceId) {
    TGrFrameSet* body = pane.Body();
    TGraphBase_Window* window = body ? body->OwnerWindow() : nullptr;
    if (!window)
        return;
    Pending() = instanceId;
    // The list is modal: it opens once the click that asked for it is over. A window that goes
    // first takes the request with it.
    QTimer::singleShot(0, window, [window] {
        const auto command = PaneMenuCommands().find("ViewTradingSystems");
        TGrFrame* pricePane = window->Body() ? window->Body()->GetPricePane() : nullptr;
        if (command != PaneMenuCommands().end() && command->second && pricePane)
            command->second(*pricePane, 0.0);
        Pending().clear();
    });
}

} // namespace korvane

/*
 * Opens the price alert dialogs against one TalertList. While the object lives it registers the
 * chart panes' alert menu command under a fixed key, and the destructor removes that command
 * again.
 */
#include "alerts/ui/PriceAlertWindows.h"

#include "alerts/ui/AlertPropertiesEditor.h"
#include "alerts/ui/Alerts.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PaneMenuItems.h"

#include <QApplication>

namespace korvane {

namespace {
constexpr const char* PaneAlertItem = "ALertItem";
} // namespace

TPriceAlertWindows::TPriceAlertWindows(TalertList& alerts) : alerts_(alerts) {
    PaneMenuCommands()[PaneAlertItem] = [&alerts](TGrFrame& pane, double clickedPrice) {
        // A pane without a host passes -1 as the instrument; the clicked price is passed on either
        // way.
        const int32_t instrumentId = pane.Host() ? pane.Host()->WindowInstrumentId() : -1;
        ShowAlertPropertiesEditor(alerts, nullptr, instrumentId, clickedPrice, true, pane.window());
    };
}

TPriceAlertWindows::~TPriceAlertWindows() {
    PaneMenuCommands().erase(PaneAlertItem);
}

void TPriceAlertWindows::ShowPriceAlertsWindow() {
    // The dialog is parented to whichever window is active at the moment of the call.
    korvane::ShowPriceAlertsWindow(alerts_, QApplication::activeWindow());
}

void TPriceAlertWindows::NewPriceAlert(int32_t instrumentId, double price) {
    ShowAlertPropertiesEditor(alerts_, nullptr, instrumentId, price, true, QApplication::activeWindow());
}

} // namespace korvane

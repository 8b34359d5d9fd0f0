/*
 * Owns the ping and heap windows for its lifetime and passes the trace-route request on to the
 * free ShowTraceRoute.
 */
#include "services/ui/NetworkDiagnosticsWindows.h"

#include "services/ui/HeapStateWindow.h"
#include "services/ui/PingWindow.h"
#include "services/ui/TraceRouteWindow.h"
#include "shell/WindowManager.h"

namespace korvane {

// The ping window is the one window of its class that desktops bring back.
TNetworkDiagnosticsWindows::TNetworkDiagnosticsWindows()
    : ping_(std::make_unique<TPingWindow>()), heap_(std::make_unique<THeapState_Window>()) {
    WindowManager().RegisterSingleInstance(ping_->WindowClassName(), ping_.get());
}

TNetworkDiagnosticsWindows::~TNetworkDiagnosticsWindows() {
    // Runs before the members are destroyed, so the window manager drops the ping window while it
    // still exists.
    WindowManager().RemoveSingleInstance(ping_.get());
}

void TNetworkDiagnosticsWindows::ShowTraceRoute(const std::string& host) {
    korvane::ShowTraceRoute(host);
}

void TNetworkDiagnosticsWindows::ShowPingAndHeap() {
    ping_->ShowAndBringToFront();
    heap_->ShowAndBringToFront();
    // Fills the values now instead of waiting for the next tick.
    heap_->RefreshFigures();
}

void TNetworkDiagnosticsWindows::RefreshHeapState() {
    if (heap_->isVisible())
        heap_->RefreshFigures();
}

} // namespace korvane

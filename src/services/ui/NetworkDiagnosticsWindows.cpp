#include "services/ui/NetworkDiagnosticsWindows.h"

#include "services/ui/HeapStateWindow.h"
#include "services/ui/PingWindow.h"
#include "services/ui/TraceRouteWindow.h"

namespace korvane {

TNetworkDiagnosticsWindows::TNetworkDiagnosticsWindows() = default;
TNetworkDiagnosticsWindows::~TNetworkDiagnosticsWindows() = default;

void TNetworkDiagnosticsWindows::ShowTraceRoute(const std::string& host) {
    korvane::ShowTraceRoute(host);
}

void TNetworkDiagnosticsWindows::ShowPingAndHeap() {
    if (!ping_) {
        ping_ = std::make_unique<TPingWindow>();
        heap_ = std::make_unique<THeapState_Window>();
    }
    ping_->ShowAndBringToFront();
    heap_->ShowAndBringToFront();
    heap_->RefreshFigures();
}

void TNetworkDiagnosticsWindows::RefreshHeapState() {
    if (heap_ && heap_->isVisible())
        heap_->RefreshFigures();
}

} // namespace korvane

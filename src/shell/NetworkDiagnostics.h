#pragma once
#include <string>

namespace korvane {

// The network diagnostics windows of the side services, which the navigator, the login form and
// the one-second tick reach. The composition step binds them (Seam<INetworkDiagnostics>());
// unbound, the commands do nothing. Main thread.
class INetworkDiagnostics {
public:
    virtual ~INetworkDiagnostics() = default;
    // The modal trace-route window with the host in its target box.
    virtual void ShowTraceRoute(const std::string& host) = 0;
    // The ping window and the heap window.
    virtual void ShowPingAndHeap() = 0;
    // Once a second: the heap window shows the allocator's figures again while it is shown.
    virtual void RefreshHeapState() = 0;
};

// The trace route to the current server, when the diagnostics are bound.
void ShowTraceRouteToCurrentServer();

} // namespace korvane

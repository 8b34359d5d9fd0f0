/*
 * Opens the trace-route window aimed at the current server's address, doing nothing while no
 * diagnostics are bound.
 */
#include "shell/NetworkDiagnostics.h"

#include "core/Seam.h"
#include "server/ServerList.h"

namespace korvane {

void ShowTraceRouteToCurrentServer() {
    if (INetworkDiagnostics* diagnostics = Seam<INetworkDiagnostics>())
        diagnostics->ShowTraceRoute(CurrentServer().Address);
}

} // namespace korvane

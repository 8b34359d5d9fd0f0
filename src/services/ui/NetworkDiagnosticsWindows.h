#pragma once
#include "shell/NetworkDiagnostics.h"

#include <memory>

namespace korvane {

class TPingWindow;
class THeapState_Window;

// The side services' network diagnostics: the ping and heap windows, made with it and kept until
// it goes (desktops bring the ping window back by its class), and the modal trace-route window. Bound as INetworkDiagnostics by the
// composition step. Main thread.
class TNetworkDiagnosticsWindows final : public INetworkDiagnostics {
public:
    TNetworkDiagnosticsWindows();
    ~TNetworkDiagnosticsWindows() override;

    void ShowTraceRoute(const std::string& host) override;
    void ShowPingAndHeap() override;
    void RefreshHeapState() override;

    TPingWindow* PingWindow() const { return ping_.get(); }
    THeapState_Window* HeapWindow() const { return heap_.get(); }

private:
    std::unique_ptr<TPingWindow> ping_;
    std::unique_ptr<THeapState_Window> heap_;
};

} // namespace korvane

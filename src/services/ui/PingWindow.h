#pragma once
#include "services/NetworkProbes.h"
#include "services/PingStatistics.h"
#include "shell/BaseWindow.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace korvane {

class TPingThread;

// The continuous ping of a host: "Ping" starts a ping thread for the host edit's text and the
// button turns to "Stop"; every answer adds a log line (red for a lost one) and refreshes the
// three status panels. Created once; closing hides it and stops nothing. Main thread.
class TPingWindow final : public TBase_Window {
public:
    TPingWindow();
    ~TPingWindow() override;

    // Tests replace the network calls before pressing Ping.
    void SetProbes(TNetworkProbes probes) { probes_ = std::move(probes); }
    void ShowReply(const TEchoReply& reply);
    bool Running() const { return thread_ != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Toggle();
    void Stop();

    TNetworkProbes probes_;
    TPingStatistics statistics_;
    std::unique_ptr<TPingThread> thread_;
    QLineEdit* host_;
    QPushButton* ping_;
    QTextEdit* log_;
    QLabel* panels_[3];
};

} // namespace korvane

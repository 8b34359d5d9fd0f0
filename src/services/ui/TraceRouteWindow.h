#pragma once
#include "core/ui/LayoutDialog.h"
#include "services/NetworkProbes.h"
#include "services/TraceRoute.h"

#include <memory>
#include <string>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace korvane {

// The trace route to a host: "Go" resolves the target, sends one test echo and lists the hops
// (on a worker thread; "Stop" ends the run after the echo under way); "Save" writes the log and
// the hop list to a text file. Modal, one per ShowTraceRoute. Main thread.
class TfmTracertMain final : public TLayoutDialog {
public:
    explicit TfmTracertMain(TNetworkProbes probes = {}, QWidget* owner = nullptr);
    ~TfmTracertMain() override;

    void SetTarget(const std::string& host);
    void Go();
    void Stop();
    void Save();
    bool Running() const { return run_ != nullptr; }

    QListWidget* Log() const { return log_; }
    QTreeWidget* Hops() const { return hops_; }

private:
    // The save dialog: the chosen path, empty for Cancel.
    std::string ChooseFile(const std::string& folder, const std::string& name);
    void Finished();
    void WriteTo(const std::string& path) const;

    TNetworkProbes probes_;
    std::unique_ptr<TTraceRoute> run_;
    std::string folder_;
    QComboBox* target_;
    QSpinBox* maxHops_;
    QListWidget* log_;
    QTreeWidget* hops_;
    QPushButton* go_;
    QPushButton* stop_;
    QPushButton* save_;
};

// Shows the trace-route window for the host modally; returns its modal result.
int ShowTraceRoute(const std::string& host);

} // namespace korvane

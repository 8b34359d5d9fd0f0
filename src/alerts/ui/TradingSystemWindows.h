#pragma once
#include "shell/RunningTradingSystemsList.h"

#include <memory>

namespace korvane {

class TfmTradingSystemsAlerts;
class TTradingSystemsSet;

// The windows of the running trading systems as the rest of the terminal reaches them: the
// navigator's running list, a pane's "Atached Trading Systems" (registered while this lives)
// and the alerts window, made hidden when the set is given and fed by it. Main thread.
class TTradingSystemWindows : public IRunningTradingSystemsList {
public:
    TTradingSystemWindows();
    ~TTradingSystemWindows();
    TTradingSystemWindows(const TTradingSystemWindows&) = delete;
    TTradingSystemWindows& operator=(const TTradingSystemWindows&) = delete;

    // The set the windows show (null: none; the alerts window goes).
    void SetTradingSystems(TTradingSystemsSet* set);
    void ShowRunningTradingSystems() override;
    TfmTradingSystemsAlerts* AlertsWindow() const { return alerts_.get(); }

private:
    TTradingSystemsSet* set_ = nullptr; // not owned
    std::unique_ptr<TfmTradingSystemsAlerts> alerts_;
};

} // namespace korvane

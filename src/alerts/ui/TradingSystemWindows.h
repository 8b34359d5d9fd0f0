#pragma once
#include "chartwin/TradingSystemMenuCommands.h"
#include "shell/RunningTradingSystemsList.h"

#include <memory>

namespace korvane {

class TfmTradingSystemsAlerts;
class TtradingSystemHolder;
class TTradingSystemsSet;

// The windows of the running trading systems as the rest of the terminal reaches them: the
// navigator's running list, a pane's "Atached Trading Systems" (registered while this lives),
// the windows a mirrored line's popup opens, and the alerts window, made hidden when the set is
// given and fed by it. Main thread.
class TTradingSystemWindows : public IRunningTradingSystemsList, public ITradingSystemMenuCommands {
public:
    TTradingSystemWindows();
    ~TTradingSystemWindows();
    TTradingSystemWindows(const TTradingSystemWindows&) = delete;
    TTradingSystemWindows& operator=(const TTradingSystemWindows&) = delete;

    // The set the windows show (null: none; the alerts window goes).
    void SetTradingSystems(TTradingSystemsSet* set);
    void ShowRunningTradingSystems() override;
    bool EditTradingSystemParams(const std::string& instanceId, QWidget* owner) override;
    void ToggleTradingSystemTrading(const std::string& instanceId) override;
    bool EditTradingSystemScript(const std::string& instanceId, QWidget* owner) override;
    void ShowTradingSystemNotifications(const std::string& instanceId, QWidget* owner) override;
    void ShowTradingSystemEvents(const std::string& instanceId, QWidget* owner) override;
    TfmTradingSystemsAlerts* AlertsWindow() const { return alerts_.get(); }

private:
    TtradingSystemHolder* Holder(const std::string& instanceId) const;

    TTradingSystemsSet* set_ = nullptr; // not owned
    std::unique_ptr<TfmTradingSystemsAlerts> alerts_;
};

} // namespace korvane

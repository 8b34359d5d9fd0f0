#pragma once
#include <string>

class QWidget;

namespace korvane {

// The trading-system windows a mirrored line's popup opens for the running instance it mirrors.
// The trading-system windows bind it through the composition step, read through
// Seam<ITradingSystemMenuCommands>(); unbound, the items do nothing. Each does nothing when the
// instance no longer runs. Main thread.
class ITradingSystemMenuCommands {
public:
    // The instance's parameters dialog; true when OK changed it.
    virtual bool EditTradingSystemParams(const std::string& instanceId, QWidget* owner) = 0;
    // Auto-Trade Mode on when it is off, off when it is on.
    virtual void ToggleTradingSystemTrading(const std::string& instanceId) = 0;
    // The script editor on the instance's library definition once its script password, if any,
    // was typed; true when it opened.
    virtual bool EditTradingSystemScript(const std::string& instanceId, QWidget* owner) = 0;
    // The modal grid of which outputs alert, highlight, trend or trade.
    virtual void ShowTradingSystemNotifications(const std::string& instanceId, QWidget* owner) = 0;
    // The modal list of the instance's events.
    virtual void ShowTradingSystemEvents(const std::string& instanceId, QWidget* owner) = 0;

protected:
    ~ITradingSystemMenuCommands() = default;
};

} // namespace korvane

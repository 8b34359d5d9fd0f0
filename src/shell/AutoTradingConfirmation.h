#pragma once
#include <string>
#include <vector>

class QWidget;

namespace korvane {

// A trading system that runs with automatic trading on a chart window.
struct TAutoTradingEntry {
    std::string WindowCaption;
    std::string SystemName;
};

// What the navigator asks of the chart windows before a disruptive command: every trading
// system that trades automatically. The trading systems' subsystem implements it and the
// composition step binds it, read through Seam<IAutoTradingSystems>(); unbound, none runs. Main
// thread.
class IAutoTradingSystems {
public:
    virtual ~IAutoTradingSystems() = default;
    virtual std::vector<TAutoTradingEntry> AutoTradingSystems() const = 0;
};

// The question's text for the listed systems: the header (the chart-windows one when
// `chartWindows`, else by how many systems are listed), one line per system with its window's
// caption cut after "BID" or "ASK", and the closing question.
std::string AutoTradingConfirmationText(const std::vector<TAutoTradingEntry>& systems,
                                        const std::string& question, bool chartWindows);

// Guards Exit, Close All, Logout, Restore Default Arrangement and the change of desktop
// template: asks only while logged in and with a system trading automatically; true to go on.
bool ConfirmWithAutoTrading(const std::string& caption, const std::string& question, bool chartWindows,
                            const std::string& confirmWord, QWidget* owner);

} // namespace korvane

#pragma once
#include "alerts/PriceAlert.h"
#include "alerts/ToolAlert.h"
#include "core/DateTime.h"

#include <functional>
#include <string>
#include <variant>

namespace korvane {

// The copy of a fired alert that the "Price alert" window keeps with its line.
using TFiredAlert = std::variant<Talert, TFibAlert, TDrawToolAlert>;

// The "Price alert" window as the alert lists see it: one more line with its alert's copy.
class IFiredAlertWindow {
public:
    virtual void AddFiredAlert(const std::string& line, TFiredAlert copy) = 0;

protected:
    ~IFiredAlertWindow() = default;
};

// What firing an alert of any kind does, in three steps that fail apart (a failure is logged and
// the next step runs): an Activity Log line of kind 7 (instrument name, " ", text), a line in the
// "Price alert" window (local time "yyyy.dd.mm hh:nn:ss", instrument name, shown text) and the
// alert's wave file when it exists, else the sound "priceAlert". Shared by the three alert lists;
// the composition step sets the window. Main thread.
class TAlertFiring {
public:
    void SetWindow(IFiredAlertWindow* window) { window_ = window; }
    // The clock of the window's lines (tests fix it).
    void SetClock(std::function<TDateTime()> clock) { clock_ = std::move(clock); }

    // logText goes to the Activity Log, shownText after the instrument name in the window.
    void Fire(const std::string& instrumentName, const std::string& logText, const std::string& shownText,
              const std::string& soundFile, TFiredAlert copy);

private:
    IFiredAlertWindow* window_ = nullptr;
    std::function<TDateTime()> clock_ = Now;
};

} // namespace korvane

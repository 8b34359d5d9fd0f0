#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <string>

namespace korvane {

// One line of the trading-system alerts window. The raw fields come with the alert; the texts
// are looked up on the main thread (LookUpTexts), and stay empty where the instrument or the
// interval is unknown.
struct TTrSytemAlertMsg {
    TDateTime Time = 0;
    std::string TimeText;
    int32_t InstrumentId = 0;
    std::string InstrumentName;
    int32_t Interval = 0;
    std::string IntervalName;
    std::string SideWord; // "ASK" for an instance on the buy side, "BID" otherwise
    std::string SystemName;
    std::string Message;
    std::string InstanceId;
    std::string OutputVariable;
    uint8_t Notify = 1; // the output still alerts

    // Main thread: the time text, the instrument's and the interval's names.
    void LookUpTexts();
};

// Where the trading systems' alerts go while "TSAlertSeparateWindow" is on: the alerts window,
// bound by the composition step. AddAlert may be called from any thread.
class ITradingSystemAlerts {
public:
    virtual void AddAlert(TTrSytemAlertMsg alert) = 0;

protected:
    ~ITradingSystemAlerts() = default;
};

} // namespace korvane

#pragma once
#include "chart/ChartObject.h"

#include <string>

namespace korvane {

// Base of the chart objects that can carry a drawing-tool alert: the alert's start time,
// instrument, interval, side and watched-price count, and the alert mode, saved with the
// object. The alert itself belongs to the alerts subsystem and is attached by it; until an
// object has one, the alert operations do nothing. Main thread.
class TBgWithAlert : public TBg {
public:
    using TBg::TBg;

    virtual void SetAlertMode(uint8_t mode) { AlertMode = mode; }
    // The alert mode the options give this class of object (0 none, 1 breakout within the bar,
    // 2 breakout on close).
    virtual uint8_t DefaultAlertMode() const { return 0; }
    // A new object getting its alert takes the options' mode, once: re-applied defaults, paints
    // and loading leave the mode the user or the file gave.
    void TakeDefaultAlertMode() { AlertMode = DefaultAlertMode(); }
    virtual void UpdateAlertPrices() {}
    virtual void ClearAlert() { AlertMode = 0; }
    virtual void RefreshAlert() {}

    // True with both rays set; else when the alert start time lies between the two times, or
    // beyond one of them on the side of a set ray.
    bool IsActiveAt(bool ray0, bool ray1, double p, double q) const;
    // The price at the alert start time on the line through the two points; -1 for a line of
    // no time width.
    double LinePriceAt(double time1, double price1, double time2, double price2) const;
    void SetAlertStartTime(double time);

    double AlertStartTime = 0;
    int32_t AlertInstrumentId = 0; // "InstrumentID"
    int32_t AlertInterval = 0;     // "TimeInterval"
    std::string AlertSide;         // "BuySell"
    int32_t FixCount = 1;          // "FIXCOUNT"
    uint8_t AlertMode = 0;         // "AlertMode"
    std::string AlertCreationTime = "0";

protected:
    void SaveAlertAttributes(pugi::xml_node element) const;
    void LoadAlertAttributes(const pugi::xml_node& element);
};

} // namespace korvane

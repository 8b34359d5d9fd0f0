#pragma once
#include "chart/ChartObject.h"
#include "chart/DrawToolAlerts.h"

#include <memory>

#include <string>

namespace korvane {

// Base of the chart objects that can carry a drawing-tool alert: the alert's start time,
// instrument, interval, side and watched-price count, and the alert mode, saved with the
// object. The tool owns its alert (CreateAlert); an armed tool (mode 1 or 2) has a copy
// registered in the program's tool-alert list, which the operations below keep in step with
// the tool's geometry. Without an alert the mode is only stored. Main thread.
class TBgWithAlert : public TBg {
public:
    using TBg::TBg;
    ~TBgWithAlert() override;

    // The tool's alert for that chart watching count prices, with a new id; the mode is set
    // afterwards.
    void CreateAlert(int32_t instrumentId, std::optional<TQuoteSide> side, int32_t interval,
                     int32_t count = 1);
    // The same mode only refreshes; another is stored on the tool and its alert, the prices
    // recomputed, and the copy registered (modes 1, 2) or removed (0).
    virtual void SetAlertMode(uint8_t mode);
    // The alert mode the options give this class of object (0 none, 1 breakout within the bar,
    // 2 breakout on close).
    virtual uint8_t DefaultAlertMode() const { return 0; }
    // A new object getting its alert takes the options' mode, once: re-applied defaults, paints
    // and loading leave the mode the user or the file gave.
    void TakeDefaultAlertMode() { SetAlertMode(DefaultAlertMode()); }
    virtual void UpdateAlertPrices() {}
    // The registered copy has gone: mode 0 without touching the list.
    virtual void ClearAlert();
    // Prices recomputed and the registered copy (if any) updated.
    virtual void RefreshAlert();
    // The alert's id, "0" without an alert.
    std::string GetAlertCreationTime() const;
    const TToolAlert* Alert() const { return alert_.get(); }
    // Whether the registered copy lives in the Fibonacci level alerts rather than the tools'.
    bool UsesFibonacciAlertList() const { return fibonacciList_; }

    // True with both rays set; else when the alert start time lies between the two times, or
    // beyond one of them on the side of a set ray.
    bool IsActiveAt(bool ray0, bool ray1, double p, double q) const;
    // The price at the alert start time on the line through the two points; -1 for a line of
    // no time width.
    double LinePriceAt(double time1, double price1, double time2, double price2) const;
    void SetAlertStartTime(double time);
    // Grows whenever a tool gets an alert or has its alert start time set: a pane that found every
    // alert starting at its last bar need not look at its tools again until this grows.
    static uint64_t AlertChanges();

    double AlertStartTime = 0;
    int32_t AlertInstrumentId = 0; // "InstrumentID"
    int32_t AlertInterval = 0;     // "TimeInterval"
    std::optional<TQuoteSide> AlertSide; // "BuySell"
    int32_t FixCount = 1;          // "FIXCOUNT"
    uint8_t AlertMode = 0;         // "AlertMode"

protected:
    void SaveAlertAttributes(pugi::xml_node element) const;
    void LoadAlertAttributes(const pugi::xml_node& element);
    // Whether a fresh copy's last rate starts at the market (a level line) or at the first
    // rate checked (a sloped line).
    virtual bool AlertStartsAtMarket() const { return true; }
    // A sloped line's alert: every watched price is the line's price at the alert start time,
    // snapped to a pixel row of the price axis, enabled while that time is covered.
    void UpdateLineAlertPrices(TFPoint v0, TFPoint v1, bool ray0, bool ray1);
    // The same for one watched price.
    void SetLineAlertPrice(int index, TFPoint v0, TFPoint v1, bool ray0, bool ray1);
    TToolAlert* MutableAlert() { return alert_.get(); }
    // The copy goes to the Fibonacci level alerts instead (set before the alert is created).
    void UseFibonacciAlertList() { fibonacciList_ = true; }

private:
    IDrawToolAlertList* List() const;

    std::unique_ptr<TToolAlert> alert_;
    bool fibonacciList_ = false;
};

// A new tool with its alert for that chart watching count prices, in the mode the options give.
template <class T>
std::unique_ptr<T> NewToolWithAlert(const TChartObjectContext& context, int32_t instrumentId,
                                    int32_t interval, TQuoteSide side, int32_t count, double time,
                                    double price) {
    auto tool = NewChartObject<T>(context, time, price);
    tool->CreateAlert(instrumentId, side, interval, count);
    tool->TakeDefaultAlertMode();
    return tool;
}

} // namespace korvane

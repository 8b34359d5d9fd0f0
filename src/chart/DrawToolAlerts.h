#pragma once
#include "market/QuoteSide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// A drawing tool's price alert as the tool keeps it: the id that joins it to its registered
// copy (the creation time "yyyymmddhhnnsszzz"), what chart it watches, its mode and the prices
// it watches. Indexes beyond the watched-price count are ignored.
struct TToolAlert {
    std::string Id;
    int32_t InstrumentId = 0;
    int32_t Interval = 0;
    std::optional<TQuoteSide> Side; // none when the tool's file named no known side
    uint8_t Mode = 0; // 0 none, 1 breakout within the bar, 2 breakout on close
    int32_t Count = 1;
    std::vector<double> Prices = std::vector<double>(1, 0.0);
    std::vector<bool> Enabled = std::vector<bool>(1, false);

    void SetPrice(int index, double price, bool enabled);
    // Watches that many prices (none below 0); kept prices stay, new ones start disabled.
    void SetPriceCount(int count);
};

// A new alert id: the creation time "yyyymmddhhnnsszzz". Two alerts made within one
// millisecond would share it, so a repeat moves on to the next free millisecond. Main thread.
std::string NewAlertId();

// The program's list of registered tool alerts, checked on every new rate (the alerts
// subsystem implements it, and the composition step binds it, read through
// Seam<IDrawToolAlertList>()). It keeps copies: Add registers one (an alert with the same id is
// updated instead), Update changes the stored copy of that id and keeps its last rate, Remove
// drops it. Ids answers the registered ids, or nullopt while the list cannot tell, so that a
// pane never clears every tool's alert for want of one. Unbound, nothing is registered and no
// tool's alert is cleared. Main thread.
class IDrawToolAlertList {
public:
    virtual ~IDrawToolAlertList() = default;
    // startAtMarket: the copy's last rate starts at the instrument's current price; otherwise
    // the first rate checked only records it.
    virtual void Add(const TToolAlert& alert, bool startAtMarket) = 0;
    virtual void Update(const TToolAlert& alert) = 0;
    virtual void Remove(const std::string& id) = 0;
    virtual std::optional<std::vector<std::string>> Ids() const = 0;
};

// The list of the horizontal Fibonacci tools' level alerts, kept apart from the other tools',
// read through Seam<IFibAlertList>().
class IFibAlertList : public IDrawToolAlertList {};

} // namespace korvane

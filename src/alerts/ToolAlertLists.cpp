/*
 * Implements the tool-alert list template for Fibonacci and other drawing-tool alerts, and the
 * per-view checks that feed both lists. Each operation holds the mutex only while it touches the
 * vector: CheckView collects copies of fired alerts under the lock and hands them to FireAlert
 * after releasing it, and RemoveAndNotify posts its message after erasing. Alerts are matched by
 * Id with a linear search. TViewAlertChecks forwards a candle view's tick with its instrument,
 * interval and side to the matching list.
 */
#include "alerts/ToolAlertLists.h"

#include "core/KOInternalMessageHolder.h"
#include "market/DealingRatesContainer.h"

#include <algorithm>

namespace korvane {

namespace {

// Returns the first alert with that id; the iterator is const when the items are.
template <class Items> auto FindId(Items& items, const std::string& id) {
    return std::find_if(items.begin(), items.end(), [&](const auto& a) { return a.Id == id; });
}

// The current quote of the alert's own side, 0 without one.
double MarketRate(const TListedToolAlert& alert) {
    // The rates container is searched by the instrument id written as text.
    const TDealingRatesModel* pair = DealingRatesContainer().FindByInstrumentId(std::to_string(alert.InstrumentId));
    if (!pair)
        return 0;
    // An Ask alert reads the buy rate, any other side the sell rate.
    return alert.Side == TQuoteSide::Ask ? pair->BuyRate : pair->SellRate;
}

} // namespace

template <class Alert, class I> void TToolAlertList<Alert, I>::Add(const TToolAlert& tool, bool startAtMarket) {
    std::lock_guard guard(lock_);
    // A known id is reassigned in place, keeping its last rate and fired flags; startAtMarket
    // applies only to a new alert.
    if (auto found = FindId(items_, tool.Id); found != items_.end()) {
        found->AssignTool(tool);
        return;
    }
    Alert alert;
    alert.AssignTool(tool);
    // With startAtMarket the first tick is compared with the current quote, so a crossing can fire
    // on that tick; with 0, a mode 1 alert waits one tick for a last rate.
    alert.LastRate = startAtMarket ? MarketRate(alert) : 0;
    items_.push_back(std::move(alert));
}

template <class Alert, class I> void TToolAlertList<Alert, I>::Update(const TToolAlert& tool) {
    std::lock_guard guard(lock_);
    // An unknown id is ignored.
    if (auto found = FindId(items_, tool.Id); found != items_.end())
        found->AssignTool(tool);
}

template <class Alert, class I> void TToolAlertList<Alert, I>::Remove(const std::string& id) {
    std::lock_guard guard(lock_);
    if (auto found = FindId(items_, id); found != items_.end())
        items_.erase(found);
}

template <class Alert, class I> std::optional<std::vector<std::string>> TToolAlertList<Alert, I>::Ids() const {
    std::vector<std::string> ids;
    std::lock_guard guard(lock_);
    // Always answers a list, possibly empty, never nullopt.
    for (const Alert& a : items_)
        ids.push_back(a.Id);
    return ids;
}

template <class Alert, class I> bool TToolAlertList<Alert, I>::AddListed(const Alert& alert) {
    std::lock_guard guard(lock_);
    if (FindId(items_, alert.Id) != items_.end())
        return false;
    // The whole alert is copied, including its last rate and fired flags.
    items_.push_back(alert);
    return true;
}

template <class Alert, class I> void TToolAlertList<Alert, I>::RemoveAndNotify(const std::string& id) {
    int32_t instrumentId = 0, interval = 0;
    {
        std::lock_guard guard(lock_);
        auto found = FindId(items_, id);
        if (found == items_.end())
            return;
        // Instrument and interval are read before the erase; an unknown id posts nothing.
        instrumentId = found->InstrumentId;
        interval = found->Interval;
        items_.erase(found);
    }
    // Posted after the lock is released.
    KOInternalMessageHolder().PostToBoundTag(instrumentId, interval, removedFlag_);
}

template <class Alert, class I> void TToolAlertList<Alert, I>::Clear() {
    std::lock_guard guard(lock_);
    items_.clear();
}

template <class Alert, class I> std::vector<Alert> TToolAlertList<Alert, I>::CopyAlerts() const {
    std::lock_guard guard(lock_);
    return items_;
}

template <class Alert, class I> std::optional<Alert> TToolAlertList<Alert, I>::FindById(const std::string& id) const {
    std::lock_guard guard(lock_);
    if (auto found = FindId(items_, id); found != items_.end())
        return *found;
    return std::nullopt;
}

template <class Alert, class I>
void TToolAlertList<Alert, I>::CheckView(int32_t instrumentId, int32_t interval, TQuoteSide side,
                                         bool barClosed, double tick, double close, double previousClose) {
    std::vector<Alert> fired;
    {
        std::lock_guard guard(lock_);
        // Check runs on the listed alert, so its last rate and fired flags change in the list;
        // only the alerts that fired are copied out.
        for (Alert& alert : items_)
            if (alert.InstrumentId == instrumentId && alert.Interval == interval && alert.Side == side &&
                alert.Check(barClosed, tick, close, previousClose))
                fired.push_back(alert);
    }
    // Fired outside the lock: the window and the sinks may come back to the list.
    for (Alert& copy : fired)
        FireAlert(std::move(copy));
}

template <class Alert, class I> void TToolAlertList<Alert, I>::FireAlert(Alert copy) {
    const std::string prices = copy.FiredPrices();
    // Nothing fires when no price is flagged.
    if (prices.empty())
        return;
    // For example "Alert fired for DrawTool on price(s): (1.10500, 1.11000)".
    const std::string text = std::string(Alert::FiringText) + "(" + prices + ")";
    const std::string name = copy.InstrumentName, sound = copy.SoundFileName;
    firing_.Fire(name, text, text, sound, std::move(copy));
}

// The member definitions live only in this file, so these two instantiations are the ones other
// files can link to.
template class TToolAlertList<TFibAlert, IFibAlertList>;
template class TToolAlertList<TDrawToolAlert, IDrawToolAlertList>;

void TViewAlertChecks::CheckFibonacciTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                                           double rate) {
    // A non-zero newBar means a bar has closed; the rate is passed as the tick and the last close
    // as the close.
    fibonacci_.CheckView(view.InstrumentId, view.Interval(), view.GetSide(), newBar != 0, rate, lastClose,
                         previousClose);
}

void TViewAlertChecks::CheckDrawingTools(TGraphicsView& view, int newBar, double previousClose, double lastClose,
                                         double rate) {
    tools_.CheckView(view.InstrumentId, view.Interval(), view.GetSide(), newBar != 0, rate, lastClose,
                     previousClose);
}

} // namespace korvane

/*
 * Keeps the armed alerts as entries under one mutex. Each entry pairs the alert with the quote
 * record it watches and the rates load count at which that record was found. Add, Update and
 * Remove change the list under the lock; once the lock is released, they post the chart flag for
 * the instrument and ask the user state to save. CheckRates advances every entry's last rate and
 * fires copies of crossed alerts after unlocking.
 */
#include "alerts/PriceAlertList.h"

#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "market/DealingRatesContainer.h"
#include "market/RateFormat.h"

#include <algorithm>

namespace korvane {

void TalertList::Notify(int32_t instrumentId) {
    KOInternalMessageHolder().PostToBound(instrumentId, chartflag::PriceAlerts);
}

bool TalertList::Add(const Talert& alert) {
    {
        std::lock_guard guard(lock_);
        if (std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.Alert.Id == alert.Id; }))
            return false;
        items_.push_back(Entry{alert});
    }
    Notify(alert.InstrumentId);
    UserStateContainer().PostSave();
    return true;
}

void TalertList::Update(const Talert& alert) {
    {
        std::lock_guard guard(lock_);
        auto found = std::find_if(items_.begin(), items_.end(), [&](const Entry& e) { return e.Alert.Id == alert.Id; });
        if (found == items_.end())
            return;
        found->Alert.Assign(alert);
        // With ~0 stored, CheckRates looks the record up again at its next run instead of reusing
        // the cached pointer.
        found->PairLoad = ~uint64_t{0}; // the currencies may have changed
    }
    Notify(alert.InstrumentId);
    UserStateContainer().PostSave();
}

void TalertList::Remove(const std::string& id) {
    int32_t instrumentId = 0;
    {
        std::lock_guard guard(lock_);
        auto found = std::find_if(items_.begin(), items_.end(), [&](const Entry& e) { return e.Alert.Id == id; });
        if (found == items_.end())
            return;
        // The instrument is read before the erase, which ends the entry.
        instrumentId = found->Alert.InstrumentId;
        items_.erase(found);
    }
    Notify(instrumentId);
    UserStateContainer().PostSave();
}

void TalertList::Clear() {
    std::lock_guard guard(lock_);
    items_.clear();
}

std::optional<std::vector<Talert>> TalertList::CopyAlerts(bool filter, const std::vector<int32_t>& instrumentIds) const {
    std::vector<Talert> copies;
    std::lock_guard guard(lock_);
    // With filter false the id list is ignored and every alert is copied.
    for (const Entry& e : items_)
        if (!filter || std::find(instrumentIds.begin(), instrumentIds.end(), e.Alert.InstrumentId) != instrumentIds.end())
            copies.push_back(e.Alert);
    if (copies.empty())
        return std::nullopt;
    return copies;
}

std::optional<Talert> TalertList::FindById(const std::string& id) const {
    std::lock_guard guard(lock_);
    for (auto e = items_.rbegin(); e != items_.rend(); ++e)
        if (e->Alert.Id == id)
            return e->Alert;
    return std::nullopt;
}

int TalertList::Count() const {
    std::lock_guard guard(lock_);
    return int(items_.size());
}

void TalertList::CheckRates() {
    std::vector<Talert> fired;
    {
        std::lock_guard guard(lock_);
        const TDealingRatesContainer& rates = DealingRatesContainer();
        // The cached record pointer is reused only while the container's load count equals the one
        // stored with the entry. A new count triggers a lookup by currencies, and an alert whose
        // currencies match no record is skipped.
        const uint64_t load = rates.LoadCount();
        for (Entry& e : items_) {
            if (e.PairLoad != load) {
                e.Pair = rates.FindByCurrencies(e.Alert.Ccy1, e.Alert.Ccy2);
                e.PairLoad = load;
            }
            if (!e.Pair)
                continue;
            // An alert with no side compares the sell rate, as a bid alert does.
            const double rate = e.Alert.Side == TQuoteSide::Ask ? e.Pair->BuyRate : e.Pair->SellRate;
            // The new rate goes into the entry's own LastRate whether or not it fires, so the next
            // run compares against this one.
            if (AlertPriceCrossed(e.Alert.Price, e.Alert.LastRate, rate))
                fired.push_back(e.Alert);
        }
    }
    // Fired outside the lock: the window and the sinks may come back to the list.
    for (Talert& copy : fired)
        FireAlert(std::move(copy));
}

void TalertList::FireAlert(Talert copy) {
    std::string price;
    FormatRateById(copy.InstrumentId, copy.Price, price);
    // The strings are copied first because `copy` is moved in the same call and the order in which
    // arguments are evaluated is unspecified.
    const std::string name = copy.InstrumentName, description = copy.Description, sound = copy.SoundFileName;
    firing_.Fire(name, description, price + " " + description, sound, std::move(copy));
}

std::optional<std::vector<std::unique_ptr<IPriceAlertModel>>> TalertList::CopiesOf(int32_t instrumentId) {
    std::vector<std::unique_ptr<IPriceAlertModel>> copies;
    std::lock_guard guard(lock_);
    for (const Entry& e : items_)
        if (e.Alert.InstrumentId == instrumentId)
            copies.push_back(std::make_unique<TPriceAlertLineModel>(e.Alert));
    // An empty vector, never nullopt, when the instrument has no alerts.
    return copies;
}

std::unique_ptr<IPriceAlertModel> TalertList::LineModel(int32_t instrumentId, const std::string& id) const {
    // FindById takes the lock itself, so none is held here. An unlisted id gets a fresh alert with
    // price 0 and the instrument's digits when they are known (4 otherwise).
    if (std::optional<Talert> listed = FindById(id))
        return std::make_unique<TPriceAlertLineModel>(std::move(*listed));
    Talert alert;
    alert.SetInstrument(instrumentId);
    alert.Id = id;
    return std::make_unique<TPriceAlertLineModel>(std::move(alert));
}

void TalertList::LoadFromUserData(pugi::xml_node root) {
    Clear();
    const pugi::xml_node alerts = root.child("Alerts");
    // Without "hasAlerts" the list stays empty after the Clear.
    if (!alerts.attribute("hasAlerts"))
        return;
    std::vector<int32_t> instruments;
    {
        std::lock_guard guard(lock_);
        for (const pugi::xml_node child : alerts.children()) {
            if (child.type() != pugi::node_element)
                continue;
            try {
                Talert alert = Talert::CreateFromXML(child);
                // A repeated id keeps the first alert read.
                if (std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.Alert.Id == alert.Id; }))
                    continue;
                instruments.push_back(alert.InstrumentId);
                items_.push_back(Entry{std::move(alert)});
            } catch (const std::exception& e) {
                // The failing child is logged and skipped; the rest still load.
                LogFailure(std::string("Reading the price alert ") + child.name(), e);
            }
        }
    }
    // The file was just read: the charts learn of the alerts, nothing needs saving.
    std::sort(instruments.begin(), instruments.end());
    // Sorted and deduplicated so that each instrument is flagged once, however many alerts it has.
    instruments.erase(std::unique(instruments.begin(), instruments.end()), instruments.end());
    for (const int32_t id : instruments)
        Notify(id);
}

void TalertList::SaveToUserData(pugi::xml_node root) {
    pugi::xml_node alerts = root.child("Alerts");
    if (!alerts)
        alerts = root.append_child("Alerts");
    // Old children and attributes go first, so the node holds just the current list. "hasAlerts"
    // is written even for an empty list, which a later load reads back as empty.
    while (alerts.first_child())
        alerts.remove_child(alerts.first_child());
    while (alerts.first_attribute())
        alerts.remove_attribute(alerts.first_attribute());
    alerts.append_attribute("hasAlerts") = "1";
    std::lock_guard guard(lock_);
    for (const Entry& e : items_)
        e.Alert.SaveToXML(alerts);
}

} // namespace korvane

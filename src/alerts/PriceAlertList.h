#pragma once
#include "alerts/AlertFiring.h"
#include "alerts/PriceAlert.h"
#include "chartwin/TradeObjectSync.h"
#include "shell/UserStateContainer.h"
#include "trading/PriceAlertCheck.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TDealingRatesModel;

// The armed price alerts, in the order they were added, kept in the per-user data file under
// "Alerts". Ids are unique: Add refuses a listed id. Add, Update and Remove (matched by id)
// mark the charts of the alert's instrument (bit 0x20) and ask the user state to save; loading
// marks the charts only. CheckRates runs after every message batch and fires copies through
// the firing steps after the list's lock is released. Every operation takes the lock; main thread.
class TalertList final : public IPriceAlertCheck, public IPriceAlertSource, public IUserStateList {
public:
    explicit TalertList(TAlertFiring& firing) : firing_(firing) {}

    // False (nothing changes, nothing is sent) when the id is listed.
    bool Add(const Talert& alert);
    // The listed alert of that id takes the copy's settings and keeps its last rate.
    void Update(const Talert& alert);
    void Remove(const std::string& id);
    void Clear(); // without notification
    // Copies in list order, only of those instruments when filtered; nullopt when none qualify.
    std::optional<std::vector<Talert>> CopyAlerts(bool filter, const std::vector<int32_t>& instrumentIds) const;
    std::optional<Talert> FindById(const std::string& id) const; // the last match
    int Count() const;

    void CheckRates() override;
    // What firing does, for one copy.
    void FireAlert(Talert copy);

    // The alert lines of an instrument's panes.
    std::optional<std::vector<std::unique_ptr<IPriceAlertModel>>> CopiesOf(int32_t instrumentId) override;
    // A stored line's alert: the listed copy, else a new alert of that instrument with the id.
    std::unique_ptr<IPriceAlertModel> LineModel(int32_t instrumentId, const std::string& id) const;

    void LoadFromUserData(pugi::xml_node root) override;
    void SaveToUserData(pugi::xml_node root) override;

private:
    // The quote an alert watches, found by its currencies once per quote list.
    struct Entry {
        Talert Alert;
        TDealingRatesModel* Pair = nullptr;
        uint64_t PairLoad = ~uint64_t{0};
    };
    static void Notify(int32_t instrumentId);

    TAlertFiring& firing_;
    mutable std::mutex lock_;
    std::vector<Entry> items_;
};

// What a price-alert line shows of its alert's copy.
class TPriceAlertLineModel final : public IPriceAlertModel {
public:
    explicit TPriceAlertLineModel(Talert alert) : alert_(std::move(alert)) {}
    std::string Id() const override { return alert_.Id; }
    double Price() const override { return alert_.Price; }
    int Decimals() const override { return alert_.Digits; }

private:
    Talert alert_;
};

} // namespace korvane

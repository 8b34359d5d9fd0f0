#include "market/ScriptMarketFacts.h"

#include "core/Seam.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/TradingStateContainer.h"

namespace korvane {

TScriptMarketFacts::TScriptMarketFacts() {
    CurrencyReferenceRatesContainer().Waiters().AddWaiter(this);
    Rebuild();
}

TScriptMarketFacts::~TScriptMarketFacts() {
    CurrencyReferenceRatesContainer().Waiters().RemoveWaiter(this);
}

double TScriptMarketFacts::PipSize(int32_t instrumentId) {
    std::lock_guard guard(lock_);
    const auto found = pointSizes_.find(instrumentId);
    return found == pointSizes_.end() ? 0 : found->second;
}

int TScriptMarketFacts::AccountState(const std::string& key) {
    ITradingStateContainer* states = Seam<ITradingStateContainer>();
    return states ? states->getAccState(key) : 0;
}

void TScriptMarketFacts::Notify(void*, int32_t) {
    Rebuild();
}

// Built outside the lock so a reader waits only for the swap.
void TScriptMarketFacts::Rebuild() {
    const TCurrencyReferenceRatesContainer& rates = CurrencyReferenceRatesContainer();
    std::unordered_map<int32_t, double> sizes;
    for (int i = 0; i < rates.Count(); ++i) {
        const TCurrencyReferenceRatesModel& record = rates.Items(i);
        // Records without an instrument share id 0; the first of an instrument wins, as in the lookups.
        if (record.InstrumentId != 0)
            sizes.try_emplace(record.InstrumentId, record.PointSize);
    }
    std::lock_guard guard(lock_);
    pointSizes_.swap(sizes);
}

} // namespace korvane

#include "chartwin/MarginCallRates.h"

#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace korvane {

TMarginCallRates MarginCallRatesOf(bool allAccounts, int32_t instrumentId) {
    TMarginCallRates rates;
    std::string last = "N/A";
    int holding = 0;
    // One walk over the instrument's trades for all the accounts (a rate asks for this again);
    // a few accounts: found by a look along them.
    std::vector<std::pair<std::string, std::vector<TOpenPositionPtr>>> tradesOf;
    for (TOpenPositionPtr& trade : OpenPositionContainer().GetPositionsOfInstrument(instrumentId)) {
        auto at = std::find_if(tradesOf.begin(), tradesOf.end(),
                               [&](const auto& account) { return account.first == trade->AccountId; });
        if (at == tradesOf.end())
            at = tradesOf.insert(tradesOf.end(), {trade->AccountId, {}});
        at->second.push_back(std::move(trade));
    }
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i) {
        const TAccountModel& account = accounts.Items(i);
        if (!allAccounts && !account.Selected())
            continue;
        std::string text = "N/A";
        if (const auto trades = std::find_if(tradesOf.begin(), tradesOf.end(),
                                             [&](const auto& held) { return held.first == account.acct_id; });
            trades != tradesOf.end()) {
            ++holding;
            text = MarginCallRateText(account, instrumentId, trades->second);
            last = text;
        }
        rates.Rows.emplace_back(account.acct_n, text);
    }
    rates.Caption = rates.Rows.size() == 1 || holding == 1 ? last : "MCRates";
    return rates;
}

} // namespace korvane

/*
 * Builds the toolbar's margin-call rows by walking the global accounts. Unmarked accounts are
 * skipped unless allAccounts is set. Each account's net position in the instrument decides whether
 * a rate is computed.
 */
#include "chartwin/MarginCallRates.h"

#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"

namespace korvane {

TMarginCallRates MarginCallRatesOf(bool allAccounts, int32_t instrumentId) {
    TMarginCallRates rates;
    std::string last = "N/A";
    int holding = 0;
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i) {
        const TAccountModel& account = accounts.Items(i);
        if (!allAccounts && !account.Selected())
            continue;
        std::string text = "N/A";
        if (OpenPositionContainer().NetPositionOf(instrumentId, account.acct_id).Trades > 0) {
            ++holding;
            text = MarginCallRateText(account, instrumentId);
            last = text;
        }
        rates.Rows.emplace_back(account.acct_n, text);
    }
    // Three accounts shown with only the second holding gives the second's rate. Two holders give
    // "MCRates". One row without a position gives "N/A".
    rates.Caption = rates.Rows.size() == 1 || holding == 1 ? last : "MCRates";
    return rates;
}

} // namespace korvane

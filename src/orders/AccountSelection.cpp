#include "orders/AccountSelection.h"

#include "core/EventWaiterList.h"
#include "market/AccountContainer.h"

namespace korvane {

std::string AccountSelectItemText(const TAccountModel& account) {
    if (account.TR.empty())
        return account.acct_n + " TR volume";
    return account.acct_n + ": " + account.TR + " lot(s)";
}

TAccountSelectionResult ApplyAccountSelection(const std::vector<std::string>& acctIds) {
    if (acctIds.empty())
        return TAccountSelectionResult::NothingSelected;
    auto& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i)
        accounts.Items(i).SetSelected(false);
    for (const auto& id : acctIds)
        if (auto* account = accounts.FindAccountById(id))
            account->SetSelected(true);
    accounts.NotifyChanged(WaiterItemChanged);
    return TAccountSelectionResult::Applied;
}

} // namespace korvane

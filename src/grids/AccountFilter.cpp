/*
 * Free functions for grids that can limit themselves to the marked accounts: one builds the
 * caption from the marked numbers, one decides row by row. Both read the marks straight from the
 * container, so callers compute them again after marks change.
 */
#include "grids/AccountFilter.h"

#include "core/VarParser.h"
#include "market/AccountContainer.h"

namespace korvane {

std::string MarkedAccountNumbers(const TAccountContainer& accounts) {
    std::string numbers;
    for (int i = 0; i < accounts.Count(); ++i)
        if (accounts.Items(i).Selected())
            numbers += accounts.Items(i).acct_n + ", ";
    // Drops the trailing ", " that the last marked account leaves; with none marked the string
    // stays empty.
    if (numbers.size() >= 2)
        numbers.resize(numbers.size() - 2);
    return numbers;
}

std::string AccountFilterCaption(const TAccountContainer& accounts, bool onlyMarked,
                                 const std::string& selectedTemplate, const std::string& allCaption) {
    if (!onlyMarked)
        return allCaption;
    return FillTemplate(selectedTemplate, {"accounts"}, {MarkedAccountNumbers(accounts)});
}

bool AccountRowShown(const TAccountContainer& accounts, const std::string& acctId, bool onlyMarked) {
    if (!onlyMarked)
        return true;
    const TAccountModel* account = accounts.FindAccountById(acctId);
    return account && account->Selected();
}

} // namespace korvane

#include "orders/IndicatorOrder.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "orders/AccountAmounts.h"

#include <algorithm>

namespace korvane {

std::vector<TIndicatorOutputInfo> OrderableOutputs(const IOrderIndicator& indicator) {
    std::vector<TIndicatorOutputInfo> outputs = indicator.Outputs();
    std::erase_if(outputs, [](const TIndicatorOutputInfo& output) { return output.HideInInspect; });
    return outputs;
}

std::vector<TIndicatorOrderDraft> DraftsPerAccount(const TIndicatorOrderDraft& common,
                                                   const std::vector<TAccountAmountHolder*>& checked) {
    std::vector<TIndicatorOrderDraft> drafts;
    for (const TAccountAmountHolder* row : checked) {
        if (!row || !row->account)
            continue;
        TIndicatorOrderDraft draft = common;
        draft.AccountId = row->account->acct_id;
        draft.AccountN = row->account->acct_n;
        draft.Amount = row->amount;
        draft.Hedge = row->hedge;
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

std::optional<double> ReadTypedLevel(const std::string& text) {
    const char other = DecimalSeparator() == ',' ? '.' : ',';
    double value = 0;
    if (text.find(other) != std::string::npos || !TryParseFloat(text, value))
        return std::nullopt;
    return value;
}

} // namespace korvane

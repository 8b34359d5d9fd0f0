#include "orders/AccountAmounts.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"

#include <cmath>
#include <stdexcept>

namespace korvane {

std::vector<std::unique_ptr<TAccountAmountHolder>>& AccountAmountHolders() {
    static std::vector<std::unique_ptr<TAccountAmountHolder>> holders;
    return holders;
}

namespace {

double ReferenceMid(const TCurrencyReferenceRatesModel& record) {
    if (!record.BuyShown.HasValue() || !record.SellShown.HasValue())
        return 0;
    return (record.BuyShown.Value() + record.SellShown.Value()) / 2;
}

} // namespace

bool ReadAmount(const std::string& text, double& value) {
    try {
        value = StrToFloatAnySep(text);
        return std::isfinite(value);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

double ConvertToUSD(const std::string& currency, double value) {
    if (currency == "USD")
        return value;
    const auto& rates = CurrencyReferenceRatesContainer();
    if (const auto* record = rates.FindByCurrencies("USD", currency)) {
        const double mid = ReferenceMid(*record);
        return mid != 0 ? value / mid : value;
    }
    if (const auto* record = rates.FindByCurrencies(currency, "USD"))
        return value * ReferenceMid(*record);
    return value;
}

double DefaultTraderAmount(TAccountModel& account) {
    double amount = 0;
    if (ReadAmount(account.TR, amount))
        return amount;
    account.TR = FormatFloat("0.0####", 1.0);
    return 1.0;
}

} // namespace korvane

/*
 * Builds and reads the rows of the closed positions grid. Fill clears the list and passes each
 * trade that the filter lets through to Add, which keeps running sums in the totals model and
 * tracks whether all trades share one account currency. CellText formats a cell from a row's
 * model, with the totals row using its own sums and showing "N/A" for money when currencies
 * differ. Compare orders rows by the field's numeric value or locale-aware text and keeps the
 * totals row on top. Currency digits and rate formats come from the shared currency and instrument
 * lists.
 */
#include "grids/ClosedPositionsList.h"

#include "core/FloatText.h"
#include "grids/AccountFilter.h"
#include "market/AccountContainer.h"
#include "market/CurrencyList.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"

#include <QString>

#include <cmath>

namespace korvane {

namespace {

std::string MoneyText(const std::string& currency, double value) {
    const TCurrency* c = CurrencyList().FindByCode(currency);
    // A code the currency list does not know gets 2 as its digits argument.
    return FormatFixed(value, 14, c ? c->Digits : 2);
}

std::string OpenRateText(const TClosedPositionModel& t) {
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(t.Ccy1, t.Ccy2);
    // Reformats the stored open rate with the instrument's own precision; without a matching
    // instrument the trade's stored text is shown unchanged.
    return instrument ? instrument->FormatRate(t.OpenRateValue) : t.OpenRate;
}

double RateOf(const std::string& text) {
    double v = 0;
    // Rate text that does not parse sorts as 0.
    return TryRateTextToFloat(text, v) ? v : 0;
}

int TextCompare(const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b));
}

} // namespace

std::string ClosedTradeCurrency(const TClosedPositionModel& trade) {
    if (!trade.BaseCurrency.empty())
        return trade.BaseCurrency;
    const TAccountModel* account = AccountContainer().FindAccountById(trade.AccountId);
    return account ? account->base_currency : std::string();
}

const std::vector<std::string>& ClosedPositionFields() {
    static const std::vector<std::string> fields = {
        "Ticket", "AcctN",   "Cur1", "Cur2", "Lot",   "BS",       "Open",      "Close",
        "PL",     "GrossPL", "Com",  "Prm",  "NetPL", "OpenTime", "CloseTime", "AccCur"};
    return fields;
}

void TClosedPositionsList::Clear() {
    rows_.clear();
    totals_ = TClosedPositionModel();
    totals_.TradeNumber.clear();
    // With no trades the list counts as single-currency with an empty common currency, and the
    // first Add sets that currency.
    singleCurrency_ = true;
    commonCurrency_.clear();
    any_ = false;
}

void TClosedPositionsList::Add(const TClosedPositionModel& trade) {
    // Only the trade's address is kept, so the trade must stay alive and in place while the list
    // is read.
    rows_.push_back(&trade);
    totals_.Lots += trade.Lots;
    totals_.PipPL += trade.PipPL;
    totals_.NetPL += trade.NetPL;
    totals_.GrossPL += trade.GrossPL;
    totals_.CommValue += trade.CommValue;
    totals_.InterestValue += trade.InterestValue;
    const std::string currency = ClosedTradeCurrency(trade);
    // The first trade fixes the common currency, and any later trade in another currency turns
    // money totals off until Clear; e.g. USD, USD, EUR leaves the common currency as USD with
    // single-currency false after the third.
    if (!any_)
        commonCurrency_ = currency;
    else if (currency != commonCurrency_)
        singleCurrency_ = false;
    any_ = true;
}

void TClosedPositionsList::Fill(const TClosedPositionContainer& container, const TFilter& filter) {
    Clear();
    // Both ends are floored to whole days, so a trade closed late on the End day is still
    // included.
    const double first = std::floor(filter.Begin), last = std::floor(filter.End);
    for (int i = 0; i < container.Count(); ++i) {
        const TClosedPositionModel& trade = container.Items(i);
        // The date range applies only together with the marked-accounts filter; without it every
        // trade passes.
        if (filter.OnlyMarkedAccounts) {
            if (!AccountRowShown(AccountContainer(), trade.AccountId, true))
                continue;
            const double day = std::floor(trade.CloseTimeValue);
            if (day < first || day > last)
                continue;
        }
        Add(trade);
    }
}

std::string TClosedPositionsList::CellText(int row, const std::string& field) const {
    const TClosedPositionModel& t = Row(row);
    // For the totals row only Ticket, Lot, PL and the four money fields have text; money shows
    // "N/A" across currencies and otherwise falls through to the shared formatting below.
    if (row == 0) {
        if (field == "Ticket")
            return "Total";
        if (field == "Lot")
            return FormatAmountShort(t.Lots);
        if (field == "PL")
            return FormatFixed(t.PipPL, 15, 2);
        const bool money = field == "GrossPL" || field == "NetPL" || field == "Com" || field == "Prm";
        if (!money)
            return {};
        if (!singleCurrency_)
            return "N/A";
    }
    if (field == "Ticket")
        return t.TradeNumber;
    if (field == "AcctN")
        return t.AccountNumber.empty() ? t.GetAccountNumber() : t.AccountNumber;
    if (field == "Cur1")
        return t.Ccy1;
    if (field == "Cur2")
        return t.Ccy2;
    if (field == "Lot")
        return FormatAmountShort(t.Lots);
    if (field == "BS")
        return TradeSideText(t.Side);
    if (field == "Open")
        return OpenRateText(t);
    if (field == "Close")
        return t.CloseRate;
    if (field == "PL")
        return FormatFixed(t.PipPL, 15, 2);
    // Money in the totals row is formatted in the common currency, and each trade's money in its
    // own account currency.
    const std::string currency = row == 0 ? commonCurrency_ : ClosedTradeCurrency(t);
    if (field == "GrossPL")
        return MoneyText(currency, t.GrossPL);
    if (field == "Com")
        return MoneyText(currency, t.CommValue);
    if (field == "Prm")
        return MoneyText(currency, t.InterestValue);
    if (field == "NetPL")
        return MoneyText(currency, t.NetPL);
    if (field == "OpenTime")
        return t.OpenDateTimeText;
    if (field == "CloseTime")
        return t.CloseDateTimeText;
    if (field == "AccCur")
        return currency;
    return {};
}

int TClosedPositionsList::Compare(int a, int b, const std::string& field, bool descending) const {
    // The totals row stays on top whichever way the rows are sorted.
    if (a == 0 || b == 0) {
        if (a == b)
            return 0;
        // The sign follows the direction: Compare(0, 5, f, false) gives -1 and Compare(0, 5, f,
        // true) gives 1.
        const int first = a == 0 ? -1 : 1;
        return descending ? -first : first;
    }
    const TClosedPositionModel& x = Row(a);
    const TClosedPositionModel& y = Row(b);
    auto numbers = [](double p, double q) { return p < q ? -1 : (p > q ? 1 : 0); };
    // Text columns compare the displayed cell text by locale-aware collation, not by numeric
    // value.
    if (field == "Ticket" || field == "AcctN" || field == "Cur1" || field == "Cur2" || field == "BS")
        return TextCompare(CellText(a, field), CellText(b, field));
    if (field == "Lot")
        return numbers(x.Lots, y.Lots);
    if (field == "Open")
        return numbers(RateOf(OpenRateText(x)), RateOf(OpenRateText(y)));
    if (field == "Close")
        return numbers(RateOf(x.CloseRate), RateOf(y.CloseRate));
    if (field == "PL")
        return numbers(x.PipPL, y.PipPL);
    if (field == "GrossPL")
        return numbers(x.GrossPL, y.GrossPL);
    if (field == "Com")
        return numbers(x.CommValue, y.CommValue);
    if (field == "Prm")
        return numbers(x.InterestValue, y.InterestValue);
    if (field == "NetPL")
        return numbers(x.NetPL, y.NetPL);
    if (field == "OpenTime")
        return numbers(x.OpenTimeValue, y.OpenTimeValue);
    if (field == "CloseTime")
        return numbers(x.CloseTimeValue, y.CloseTimeValue);
    // AccCur and unknown fields compare equal.
    return 0;
}

} // namespace korvane

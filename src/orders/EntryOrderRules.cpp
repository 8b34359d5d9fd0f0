#include "orders/EntryOrderRules.h"

#include "core/NumberText.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/SettingsContainer.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

double Points(const TEntryQuote& quote, int points) {
    return quote.Point * points;
}

// A rate in whole points, so that rates a point apart never compare equal through rounding.
long long InPoints(const TEntryQuote& quote, double rate) {
    return quote.Point > 0 ? std::llround(rate / quote.Point) : std::llround(rate * 1e8);
}

} // namespace

bool LookUpEntryQuote(int32_t instrumentId, TEntryQuote& quote) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    if (!instrument)
        return false;
    const TDealingRatesModel* rate =
        DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
    const TCurrencyReferenceRatesModel* reference =
        CurrencyReferenceRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
    if (!rate || !reference)
        return false;
    quote.Bid = rate->SellRate;
    quote.Ask = rate->BuyRate;
    quote.Point = reference->PointSize;
    quote.StopPoints = SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").AsInteger();
    quote.LimitPoints = SettingsContainer().GetSetting("LIMIT_RATE_FROM_MARKET").AsInteger();
    quote.Digits = instrument->Digits();
    return true;
}

// At least one point away: a rate on the market itself would open as the other kind.
double DefaultEntryRate(const TEntryQuote& q, bool sell, bool stop) {
    const double stopGap = Points(q, std::max(q.StopPoints, 1));
    const double limitGap = Points(q, std::max(q.LimitPoints, 1));
    if (sell)
        return stop ? q.Bid - stopGap : q.Bid + limitGap;
    return stop ? q.Ask + stopGap : q.Ask - limitGap;
}

double DefaultEntryRate(int32_t instrumentId, TQuoteSide side, bool stop) {
    TEntryQuote quote;
    if (!LookUpEntryQuote(instrumentId, quote))
        return 0;
    return DefaultEntryRate(quote, side == TQuoteSide::Bid, stop);
}

std::string FormatDefaultEntryRate(int32_t instrumentId, TQuoteSide side, bool stop) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    const double rate = DefaultEntryRate(instrumentId, side, stop);
    return instrument && rate != 0 ? instrument->FormatRate(rate) : std::string();
}

// The buy side's limit uses the limit distance, as the default rate and the boundary do.
std::string ClassifyEntryRate(const TEntryQuote& q, bool sell, double rate) {
    const long long r = InPoints(q, rate);
    if (!sell) {
        if (r > InPoints(q, q.Ask) + q.StopPoints)
            return "S";
        if (r < InPoints(q, q.Ask) - q.LimitPoints)
            return "L";
        return {};
    }
    if (r > InPoints(q, q.Bid) + q.LimitPoints)
        return "L";
    if (r < InPoints(q, q.Bid) - q.StopPoints)
        return "S";
    return {};
}

TEntryRegime EntryRegimeOf(const TEntryQuote& q, bool sell, double rate) {
    const bool above = InPoints(q, rate) > InPoints(q, sell ? q.Bid : q.Ask);
    return {sell ? !above : above, above ? 1 : -1};
}

double EntryBoundary(const TEntryQuote& q, bool sell, bool stop) {
    if (sell)
        return stop ? q.Bid - Points(q, q.StopPoints - 1) : q.Bid + Points(q, q.LimitPoints - 1);
    return stop ? q.Ask + Points(q, q.StopPoints - 1) : q.Ask - Points(q, q.LimitPoints - 1);
}

bool EntryRateAllowed(const TEntryQuote& q, const TEntryRegime& regime, double boundary, double rate) {
    const long long r = InPoints(q, rate), b = InPoints(q, boundary);
    return regime.Direction > 0 ? r > b : r <= b;
}

TChangeRateRule ChangeRateRule(const TEntryQuote& q, const std::string& condType, bool sell, double attachedRate) {
    if (condType == "ES" || condType == "EL") {
        const bool stop = condType == "ES";
        return {stop != sell, EntryBoundary(q, sell, stop)};
    }
    const bool stop = condType == "S";
    const double base = attachedRate != 0 ? attachedRate : (sell ? q.Ask : q.Bid);
    const double distance = Points(q, (stop ? q.StopPoints : q.LimitPoints) - 1);
    const bool above = stop != sell; // a buy stop closes a sell position: above
    return {above, above ? base + distance : base - distance};
}

bool ChangeRateAllowed(const TEntryQuote& q, const TChangeRateRule& rule, double rate) {
    const long long r = InPoints(q, rate), b = InPoints(q, rule.Boundary);
    return rule.Above ? r > b : r < b;
}

TRangeCheck CheckTraderRange(const std::string& text) {
    int32_t value = 0;
    if (!TryParseInt(text, value))
        return {false, "0"};
    if (value < 0)
        return {false, "0"};
    if (value > 99)
        return {false, "99"};
    return {true, text};
}

} // namespace korvane

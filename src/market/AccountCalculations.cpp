/*
 * Computes account figures from the open trades and the market rates. These are the margin an
 * order would need, the rate at which an account's net position in an instrument uses up its
 * usable margin, currency conversion factors, and minimum-lot checks. It also loads a built-in
 * off-line account. Trades come from OpenPositionContainer filtered by account, rates from the
 * dealing and reference rate containers, and per-account settings from SettingsContainer.
 */
#include "market/AccountCalculations.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct MarginTier {
    double FromLots;
    double CostPerLot;
};
// Highest tier first: the lots above each bound cost that tier's price.
constexpr MarginTier MarginTiers[] = {{50, 2500}, {10, 1000}, {3, 500}, {0, 250}};

// Takes the instrument's trades across all accounts and keeps those with this account's acct_id.
std::vector<TOpenPositionPtr> PositionsOf(const TAccountModel& account, int32_t instrumentId) {
    std::vector<TOpenPositionPtr> result = OpenPositionContainer().GetPositionsOfInstrument(instrumentId);
    std::erase_if(result, [&](const TOpenPositionPtr& trade) { return trade->AccountId != account.acct_id; });
    return result;
}

constexpr const char* OfflineAccountXml =
    "<accounts><account act=\"U\" acct_id=\"0\" acct_n=\"OffLine\" owner_name=\"OffLine\" owner=\"OffLine\""
    " trader_name=\"OffLine\" balance=\"1000000\" owner_id=\"0\" trader_id=\"0\" status=\"0\" type=\"0\""
    " used_mrgn=\"0.0\" base_currency=\"USD\" charged_open_comm=\"0.0\" deferred_open_comm=\"0.0\""
    " charged_close_comm=\"0.0\" deferred_close_comm=\"0.0\" charged_rollover=\"0.0\""
    " deferred_rollover=\"0.0\"/></accounts>";

} // namespace

double LargerSideLots(int32_t instrumentId, const TAccountModel& account, int32_t orderInstrumentId,
                      char side, double lots) {
    double buy = 0;
    double sell = 0;
    // Buys and sells are summed separately and only the larger side counts, so a hedged 3 lots
    // bought and 2 sold holds 3 lots.
    for (const TOpenPositionPtr& trade : PositionsOf(account, instrumentId))
        (trade->Side == TTradeSide::Buy ? buy : sell) += trade->Lots;
    // The order being tested is added only for its own instrument: side 'B' adds to buys, and any
    // other char adds to sells.
    if (instrumentId == orderInstrumentId)
        (side == 'B' ? buy : sell) += lots;
    return std::max(sell, buy);
}

double CalcRequiredMargin(const TAccountModel& account, int32_t instrumentId, char side, double lots) {
    double total = 0;
    const TInstrumentContainer& instruments = InstrumentContainer();
    // Lots are summed over every instrument, each at its larger side.
    for (int i = 0; i < instruments.Count(); ++i)
        total += LargerSideLots(instruments.Items(i).InstrumentId(), account, instrumentId, side, lots);
    double cost = 0;
    // Tiers cut from the top. For example, 12 lots: nothing above 50, (12-10)*1000 = 2000,
    // (10-3)*500 = 3500, then 3*250 = 750, for a total of 6250 before the Ratio. Zero lots cost
    // nothing, because each test is strictly greater.
    for (const MarginTier& tier : MarginTiers)
        if (total > tier.FromLots) {
            cost += (total - tier.FromLots) * tier.CostPerLot;
            total = tier.FromLots;
        }
    return cost * account.Ratio;
}

std::string MarginCallRateText(const TAccountModel& account, int32_t instrumentId) {
    const std::string none = "N/A";
    const TDealingRatesModel* pair = DealingRatesContainer().FindByInstrumentId(std::to_string(instrumentId));
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId);
    // N/A when the pair or its reference rate is unknown, or the lot size is zero.
    if (!pair || !ref || ref->LotSize == 0)
        return none;
    // The net lots: each trade's lots are its amount over the pair's lot size times the
    // account's ratio, counted at that ratio.
    const TNetPositions::TNet held = OpenPositionContainer().NetPositionOf(instrumentId, account.acct_id);
    // For example, 20000000 hundredths is an amount of 200000, which with a lot size of 100000 is
    // a net of 2 lots; the sign gives the direction.
    const double net = static_cast<double>(held.Hundredths) / 100 / ref->LotSize;
    if (held.Trades == 0 || std::fabs(net) <= 1e-9)
        return none;
    const int useBid = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", account.acct_id, 0);
    const double factor =
        DealingRatesContainer().GetConversionRate(ref->Ccy2, account.base_currency, useBid, 1);
    // The rate move that uses up the usable margin. For example, usable margin 1000, net 2 lots,
    // lot size 100000 and factor 1 give 0.005.
    const double perRate = account.UsableMargin / std::fabs(net) / ref->LotSize / factor;
    // A long net position is measured down from the sell rate, a short one up from the buy rate;
    // with a sell rate of 1.2000, the long example above reads 1.1950.
    const double rate = net > 0 ? pair->SellRate - perRate : perRate + pair->BuyRate;
    // A zero conversion factor gives an infinite rate, which shows as N/A.
    if (!std::isfinite(rate))
        return none;
    std::string text = none;
    FormatRateById(instrumentId, rate, text);
    return text;
}

bool HasPositionInInstrument(const TAccountModel& account, int32_t instrumentId) {
    return !PositionsOf(account, instrumentId).empty();
}

double CurrencyConversionFactor(const std::string& from, const std::string& to, bool sellSide) {
    // The same currency converts at 1.
    if (from == to)
        return 1;
    const bool viaUsd = from == "USD" || to == "USD";
    const TDealingRatesContainer& rates = DealingRatesContainer();
    // For a direct pair, a conversion not touching USD always uses the sell rate; one touching USD
    // uses sell or buy according to sellSide.
    if (const TDealingRatesModel* direct = rates.FindByCurrencies(from, to))
        return !viaUsd || sellSide ? direct->SellRate : direct->BuyRate;
    // For an inverted pair, the chosen rate is inverted, and a zero rate gives 0 rather than
    // dividing by zero.
    if (const TDealingRatesModel* inverse = rates.FindByCurrencies(to, from)) {
        const double rate = viaUsd || sellSide ? inverse->SellRate : inverse->BuyRate;
        return rate != 0 ? 1 / rate : 0;
    }
    // A USD conversion with no pair either way gives 0.
    if (viaUsd)
        return 0;
    // Otherwise the conversion crosses USD, so EUR to JPY is EUR to USD times USD to JPY. Each leg
    // touches USD, so the recursion goes one level deep, and a 0 from either leg makes the product
    // 0.
    return CurrencyConversionFactor(from, "USD", sellSide) * CurrencyConversionFactor("USD", to, sellSide);
}

int AccountMinLotSize(const TAccountModel& account) {
    return SettingsContainer().GetIntValue("ACCOUNT_MIN_LOT_SIZE", account.acct_id, 1);
}

bool AmountFitsMinLotSize(const TAccountModel& account, double amount) {
    // Counts the decimals the amount needs, up to ten: 1.25 formats as "1.25", which is 2
    // decimals; 3 formats as "3.0", which is 1.
    const std::string text = FormatFloat("0.0#########", amount);
    const size_t mark = text.find(DecimalSeparator());
    const size_t decimals = mark == std::string::npos ? 0 : text.size() - mark - 1;
    // Fits when the account's setting is at least that count, with a negative setting treated as
    // 0; so 1.25 fails with the default setting of 1.
    return static_cast<size_t>(std::max(AccountMinLotSize(account), 0)) >= decimals;
}

void LoadOfflineAccount() {
    pugi::xml_document document;
    document.load_string(OfflineAccountXml);
    try {
        // Any exception raised while opening the account is logged and not passed on.
        AccountContainer().OpenFromXML(document.document_element());
    } catch (const std::exception& e) {
        // The off-line account is a convenience; working without it is still possible.
        WriteLog(std::string("LoadOfflineAccount: ") + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, Now());
    }
}

} // namespace korvane

#include "orders/PositionCloseRules.h"

#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Lot size of the pair, 0 without a reference record.
double LotSizeOf(const TOpenPositionModel& position) {
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByCurrencies(position.Ccy1, position.Ccy2);
    return ref ? ref->LotSize : 0;
}

bool SameAtFourDecimals(double a, double b) {
    return std::llround(a * 10000) == std::llround(b * 10000);
}

} // namespace

double AccountRatioOf(const std::string& accountId) {
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    return account ? account->Ratio : 1.0;
}

std::optional<TCloseRequest> MakeCloseRequest(const TOpenPositionModel& position, double lots,
                                              int32_t traderRange, bool hedge) {
    if (!CurrencyReferenceRatesContainer().FindByCurrencies(position.Ccy1, position.Ccy2))
        return std::nullopt;
    TCloseRequest r;
    r.TradeId = position.TradeId;
    r.TraderRange = traderRange;
    r.Hedge = hedge;
    r.Rate = position.CloseRateValue;
    r.Amount = LotsInUnits(position, lots);
    return r;
}

TCloseOutcome SendClose(const TOpenPositionModel& position, double lots, int32_t traderRange, bool hedge) {
    const std::optional<TCloseRequest> r = MakeCloseRequest(position, lots, traderRange, hedge);
    if (!r)
        return TCloseOutcome::NoReference;
    IPositionCloseRequests* requests = Seam<IPositionCloseRequests>();
    if (!requests || requests->ClosePosition(r->TradeId, r->TraderRange, r->Hedge, r->Rate, r->Amount) == 0)
        return TCloseOutcome::NotSent;
    return TCloseOutcome::Sent;
}

std::string ClosingOrderConfirmation(const TOpenPositionModel& position, double units,
                                     const std::string& amount2, const std::string& rate,
                                     const std::string& orderType) {
    TVarParser p;
    const TAccountModel* account = AccountContainer().FindAccountById(position.AccountId);
    p.AddVar("acctlist", account ? account->acct_n : position.AccountNumber);
    p.AddVar("BS1", "");
    p.AddVar("Amount1", FormatWholeAmount(units));
    p.AddVar("cur1", position.Ccy1);
    p.AddVar("BS2", "");
    p.AddVar("Amount2", amount2);
    p.AddVar("cur2", position.Ccy2);
    p.AddVar("rate", rate);
    p.AddVar("Hedge", "");
    p.AddVar("Duration", "");
    p.AddVar("OrderType", orderType);
    // Closing a buy sells, a sell buys.
    if (position.Side == TTradeSide::Buy)
        return p.Substitute(
            Dictionary().GetText("OrdersRequestmsgConfirmMsgSell",
                                 "On account %acctlist% are placing %Hedge% %Duration% %OrderType% "
                                 "order to sell %Amount1%%cur1%(buy %Amount2% %cur2%) at %rate%"));
    return p.Substitute(Dictionary().GetText(
        "OrdersRequestmsgConfirmMsgBuy", "On account %acctlist% are placing %Hedge% %Duration% %OrderType% "
                                         "order to buy %Amount1%%cur1%(sell %Amount2% %cur2%) at %rate%"));
}

double LotsInUnits(const TOpenPositionModel& position, double lots) {
    return LotSizeOf(position) * lots * AccountRatioOf(position.AccountId);
}

std::string CloseConfirmationText(const TOpenPositionModel& position, double lots, bool hedge) {
    const double units = LotsInUnits(position, lots);
    return ClosingOrderConfirmation(
        position, units, FormatCurrencyAmount(position.Ccy2, position.CloseRateValue * units),
        FormatRateTextByCurrencies(position.CloseRate, position.Ccy1, position.Ccy2),
        hedge ? "Close with Hedge" : "Close");
}

std::vector<TOpenPositionPtr> PositionsToClose(const std::string& ccy1, const std::string& ccy2,
                                               double openRate, bool allAccounts, TTradeSide side) {
    std::vector<TOpenPositionPtr> out;
    if (!CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2))
        return out;
    const TOpenPositionContainer& trades = OpenPositionContainer();
    for (int i = 0; i < trades.Count(); ++i) {
        TOpenPositionPtr t = trades.GetItem(i);
        if (!t || t->Ccy1 != ccy1 || t->Ccy2 != ccy2 || t->Side != side)
            continue;
        if (openRate != 0 && !SameAtFourDecimals(t->OpenRateValue, openRate))
            continue;
        if (!allAccounts) {
            const TAccountModel* account = AccountContainer().FindAccountById(t->AccountId);
            if (!account || !account->Selected())
                continue;
        }
        out.push_back(std::move(t));
    }
    return out;
}

TAccInfo& TAccListInfo::Find(const std::string& key) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->Key == key)
            return *it;
    items_.push_back(TAccInfo{key, 0, 0});
    return items_.back();
}

std::vector<THedgeOrder> PlanHedgeOrders(const std::vector<TOpenPositionPtr>& listed,
                                         const std::vector<TOpenPositionPtr>& all) {
    TAccListInfo totals;
    std::vector<std::string> counted;
    for (const TOpenPositionPtr& p : listed) {
        if (std::find(counted.begin(), counted.end(), p->AccountId) != counted.end())
            continue;
        counted.push_back(p->AccountId);
        TAccInfo& info = totals.Find(p->AccountId);
        for (const TOpenPositionPtr& t : all)
            if (t->AccountId == p->AccountId && t->Ccy1 == p->Ccy1 && t->Ccy2 == p->Ccy2)
                (t->Side == p->Side ? info.SameSide : info.OppositeSide) += t->Lots;
    }
    std::vector<THedgeOrder> orders;
    for (const TOpenPositionPtr& p : listed) {
        TAccInfo& info = totals.Find(p->AccountId);
        if (!(info.SameSide > info.OppositeSide + 1e-8))
            continue;
        orders.push_back(
            THedgeOrder{p->AccountId, p->InstrumentId, Opposite(p->Side), p->Lots, p->CloseRateValue});
        info.OppositeSide += p->Lots;
    }
    return orders;
}

TTradeActions TradeActionsOf(const TOpenPositionModel& trade) {
    TTradeActions actions;
    const TOpenPositionContainer::SideLots lots = OpenPositionContainer().SumAmountsBySide(trade);
    actions.CloseWithHedge = lots.Opposite > 0;
    actions.Hedge = lots.Same > lots.Opposite;
    if (const TAccountModel* account = AccountContainer().FindAccountById(trade.AccountId)) {
        if (!account->HedgingAllowed)
            actions.Hedge = actions.CloseWithHedge = false;
        if (!account->CloseAnyPositionAllowed)
            actions = {false, false, false};
    }
    return actions;
}

} // namespace korvane

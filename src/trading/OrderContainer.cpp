#include "trading/OrderContainer.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/MessageBox.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "server/TradingSession.h"
#include "trading/TradeRequests.h"
#include "trading/TradingServices.h"

#include <stdexcept>

namespace korvane {

namespace {

int32_t IntOrZero(const std::string& text) {
    int32_t value = 0;
    if (!text.empty() && !TryParseInt(std::string_view(text), value))
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return value;
}

double RateOf(const std::string& text) {
    double value = 0;
    if (!TryRateTextToFloat(text, value))
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    return value;
}

} // namespace

void TOrderRequestContainer::Add(TAccountModel* account, bool hedge, double lots) {
    accounts_.push_back(account);
    amounts_.push_back({lots, hedge});
}

void TOrderContainer::PlaceOrder(int32_t instrumentId, int, bool, bool market, const std::string& side,
                                 const TOrderRequestContainer& request, double rate, double) {
    std::vector<std::string> failed;
    for (int i = 0; i < request.Count(); ++i) {
        const TAccountModel* account = request.Accounts(i);
        if (!account)
            continue;
        std::string why;
        try {
            if (PlaceAccountOrder(instrumentId, request.StopRange, request.LimitRate, request.HasLimit,
                                  request.StopRate, request.HasStop, *account, request.Hedges(i) ? "1" : "0",
                                  request.Duration, market, side, account->acct_id, rate, request.TraderRange,
                                  request.Amounts(i)) == 0)
                why = "not sent";
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (why.empty())
            continue;
        // The other accounts still get their orders; this one is named to the trader.
        TVarParser vars;
        vars.AddVar("account", account->acct_n);
        vars.AddVar("reason", why);
        const std::string text = NoticeText("MessagesWindowOrderNotPlacedForAccount",
                                            "Order NOT placed for account %account%: %reason%", vars);
        AddActivityLogLine(MessageKindError, text);
        AddActivityFileLine(text);
        failed.push_back(text);
    }
    if (failed.empty())
        return;
    std::string message;
    for (const std::string& line : failed)
        message += line + "\n";
    ShowMessageBox(message, "Error", TMsgDlgType::mtError);
}

int32_t TOrderContainer::PlaceAccountOrder(int32_t instrumentId, const std::string& stopRange,
                                           const std::string& limitRate, bool hasLimit,
                                           const std::string& stopRate, bool hasStop,
                                           const TAccountModel& account, const std::string& hedge,
                                           const std::string& duration, bool market, const std::string& side,
                                           const std::string& accountId, double rate, int32_t traderRange,
                                           double lots) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    if (!instrument)
        throw std::invalid_argument("no instrument " + std::to_string(instrumentId));
    TCreateOrderParams p;
    p.Ccy1 = instrument->GetCcy1();
    p.Ccy2 = instrument->GetCcy2();
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    if (!record)
        throw std::invalid_argument("no rates for " + p.Ccy1 + "/" + p.Ccy2);
    p.AccountId = accountId;
    p.Amount = lots * account.Ratio * record->LotSize;
    const double wholeUnits = RateOf(FormatWholeAmount(p.Amount));
    if (TTradingSession* session = TradingSession())
        session->SetOrderHandler([](const TKOCommandResultPtr&) {}); // the outcome comes with the batches
    p.ConditionKind = market ? 0 : 1;
    p.Sell = side == "S";
    p.Hedge = hedge == "1";
    p.StopRange = IntOrZero(stopRange);
    p.Duration = IntOrZero(duration);
    p.Rate = rate;
    p.TraderRange = traderRange;
    if (hasStop) {
        p.StopRate = RateOf(stopRate);
        p.StopAmount = wholeUnits;
    }
    if (hasLimit) {
        p.LimitRate = RateOf(limitRate);
        p.LimitAmount = wholeUnits;
    }
    p.RequestKind = hasStop && hasLimit ? 3 : hasStop ? 1 : hasLimit ? 2 : 0;
    return TradeRequests().CreateOrder(p, p.RequestKind == 0 ? 6 : 13);
}

TOrderContainer& OrderContainer() {
    static TOrderContainer container;
    return container;
}

void CreateOrderContainer() {
    OrderContainer();
}

} // namespace korvane

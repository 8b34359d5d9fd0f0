#include "trading/OrderContainer.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/MessageBox.h"
#include "core/Rounding.h"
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

void TOrderContainer::PlaceOrder(const TOrderPlacement& placement, const TOrderRequestContainer& request) {
    std::vector<std::string> failed;
    for (int i = 0; i < request.Count(); ++i) {
        const TAccountModel* account = request.Accounts(i);
        if (!account)
            continue;
        std::string why;
        try {
            if (PlaceAccountOrder(placement, *account, request.Hedges(i), request.Amounts(i), request) == 0)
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

int32_t TOrderContainer::PlaceAccountOrder(const TOrderPlacement& placement, const TAccountModel& account,
                                           bool hedge, double lots, const TOrderRequestContainer& request) {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(placement.InstrumentId);
    if (!instrument)
        throw std::invalid_argument("no instrument " + std::to_string(placement.InstrumentId));
    TCreateOrderParams p;
    p.Ccy1 = instrument->GetCcy1();
    p.Ccy2 = instrument->GetCcy2();
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByCurrencies(p.Ccy1, p.Ccy2);
    if (!record)
        throw std::invalid_argument("no rates for " + p.Ccy1 + "/" + p.Ccy2);
    p.AccountId = account.acct_id;
    p.Amount = lots * account.Ratio * record->LotSize;
    // Attached stops and limits take the amount in whole units.
    const double wholeUnits = static_cast<double>(RoundHalfEven(p.Amount));
    if (TTradingSession* session = TradingSession())
        session->SetOrderHandler([](const TKOCommandResultPtr&) {}); // the outcome comes with the batches
    p.Condition = placement.Condition;
    p.Sell = placement.Sell;
    p.Hedge = hedge;
    p.StopRange = request.StopRange;
    p.Duration = request.Duration;
    p.Rate = placement.Rate;
    p.TraderRange = request.TraderRange;
    if (request.HasStop) {
        p.StopRate = RateOf(request.StopRate);
        p.StopAmount = wholeUnits;
    }
    if (request.HasLimit) {
        p.LimitRate = RateOf(request.LimitRate);
        p.LimitAmount = wholeUnits;
    }
    p.Attachments = request.HasStop && request.HasLimit ? TOrderAttachments::StopAndLimit
                    : request.HasStop                   ? TOrderAttachments::Stop
                    : request.HasLimit                  ? TOrderAttachments::Limit
                                                        : TOrderAttachments::None;
    // Plain orders are the trader's own; those with a stop or limit go out unnamed.
    return TradeRequests().CreateOrder(p, p.Attachments == TOrderAttachments::None
                                              ? TTradeRequests::TOrderOrigin::User
                                              : TTradeRequests::TOrderOrigin::Unnamed);
}

TOrderContainer& OrderContainer() {
    static TOrderContainer container;
    return container;
}

void CreateOrderContainer() {
    OrderContainer();
}

} // namespace korvane

/*
 * Builds the trade requests sent to the server: placing orders with optional stop and limit
 * attachments, closing positions, deleting orders, changing order rates, attaching stops and
 * limits to trades or orders, and confirming re-quotes. Each command fills its parameters in
 * BuildParams, clearing them first and ending with TKOCommand::BuildParams. TLoggedCommand adds
 * the notices. Before sending, ShouldSkip checks on the main thread that trading is available and
 * logs a sent or not-sent text. Parsing a reply records the outcome as answered, and a transport
 * failure without a readable reply marks it unknown and hands the command to UnknownOutcome.
 * Answers tells whether a server message element concerns the request, and GetTexts builds the
 * notice texts from the market containers' current trades and orders.
 */
#include "trading/TradeCommands.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/MessageBox.h"
#include "core/ServerClock.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/RateFormat.h"
#include "platform/TextCase.h"
#include "server/QS3Service.h"
#include "server/RequestText.h"
#include "server/ServerErrors.h"
#include "trading/TradingServices.h"

#include <cstring>

namespace korvane {

namespace {

// Seconds before a request times out; shared by every logged command and by the re-quote
// confirmation.
constexpr int TradeRequestTimeout = 30;

// The terms of one request's notices, without their "MessagesWindow" / "ActivityLog" prefix.
struct NoticeTerms {
    // The Sent pair is used for a request going out and the NotSent pair for one refused or
    // failed; each default text is passed along with its term.
    const char* SentTerm;
    const char* SentDefault;
    const char* NotSentTerm;
    const char* NotSentDefault;
};

// Picks the sent or not-sent pair by error, then looks the same term up twice with the same
// default and variables: with the "MessagesWindow" prefix for activityLogText and with the
// "ActivityLog" prefix for fileText. For example, error true with the entry-order terms gives
// "MessagesWindowCreateEntryError" and "ActivityLogCreateEntryError".
void FillTexts(const NoticeTerms& terms, const TVarParser& vars, bool error, std::string& activityLogText,
               std::string& fileText) {
    const std::string term = error ? terms.NotSentTerm : terms.SentTerm;
    const std::string def = error ? terms.NotSentDefault : terms.SentDefault;
    activityLogText = NoticeText("MessagesWindow" + term, def, vars);
    fileText = NoticeText("ActivityLog" + term, def, vars);
}

// Lot size of the pair times the account's ratio; 0 when either is missing.
double LotUnits(const std::string& accountId, const std::string& ccy1, const std::string& ccy2) {
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2);
    // For example, a lot size of 1000 and a ratio of 10 give 10000 units a lot. Callers test for 0
    // before dividing and leave the lot text empty instead.
    return account && record ? record->LotSize * account->Ratio : 0;
}

// Both the element name and its "act" attribute must match exactly; a missing attribute reads as
// an empty value, so it never matches a non-empty act.
bool Is(const pugi::xml_node& element, const char* name, const char* act) {
    return std::strcmp(element.name(), name) == 0 && std::strcmp(element.attribute("act").value(), act) == 0;
}

// A missing attribute gives an empty string, so comparing it with a non-empty id fails.
std::string Value(const pugi::xml_node& element, const char* name) {
    return element.attribute(name).value();
}

// Body of the error box ShouldSkip shows when trading is unavailable.
const char* const UnavailableLines =
    "\nTrading service is unavailable.\nAny requests to the broker will not be "
    "sent.\nPlease wait a few minutes and try again.\nIf the problem persists, "
    "please contact technical support.\n";

} // namespace

// ---- base ----

TTradeCommand::TTradeCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                             IRequestStatistics* statistics, std::string commandName, TService* service)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, std::move(commandName), service) {}

void TTradeCommand::HandleFailure() {
    TKOCommand::HandleFailure();
    retry_ = false; // never sent twice: the first may have reached the server
}

TLoggedCommand::TLoggedCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                               std::string commandName, TService* service)
    : TTradeCommand(std::move(proxy), TradeRequestTimeout, statistics, std::move(commandName), service) {
    SetShowServerError(true);
}

// Placeholder texts; every logged command below overrides this with its own notices.
void TLoggedCommand::GetTexts(std::string& activityLogText, std::string& fileText, bool error) const {
    activityLogText = fileText = error ? "Not inplemented for error" : "Not inplemented";
}

// Only the messages-window text of the not-sent pair is returned; ComposeFailureMessage builds its
// message from it.
std::string TLoggedCommand::NotSentText() const {
    std::string activityLogText, fileText;
    GetTexts(activityLogText, fileText, true);
    return activityLogText;
}

// Returns true to keep the request from being sent. When trading is available, it logs the sent
// notice under originKind_ and returns false. Otherwise it marks the outcome NotSent, logs the
// not-sent text as an error, writes it to the activity file and the server-error log, and shows
// the error box.
bool TLoggedCommand::ShouldSkip() {
    bool skip = false;
    // Trading state and notices belong to the main thread; the request's thread waits for them.
    CallOnMainThread([this, &skip] {
        std::string activityLogText, fileText;
        // An unset TradingAvailable counts as unavailable, so the request is not sent.
        if (TradingAvailable && TradingAvailable()) {
            GetTexts(activityLogText, fileText, false);
            AddActivityLogEntry(originKind_, NoActionIndex, {activityLogText}, ServerNow());
            return;
        }
        // Set inside the main-thread call and read by the request's thread after it returns.
        skip = true;
        SetOutcome(TradeRequestOutcome::NotSent);
        GetTexts(activityLogText, fileText, true);
        AddActivityLogEntry(MessageKindError, NoActionIndex, {"Trading unavailable. " + activityLogText},
                            ServerNow());
        AddActivityFileLine("Trading Unavailable. " + fileText);
        WriteLog("Trading Unavailable. " + fileText + "\n", LogName::ServerError, LogLevel::Error, Now());
        ShowMessageBox(UnavailableLines, "Error", TMsgDlgType::mtError);
    });
    return skip;
}

// The outcome becomes Answered whether the server replied with an error or not, because a reply
// did arrive. On a server-error exception it is set before rethrowing, so the base handling still
// sees the exception.
void TLoggedCommand::ParseResponse() {
    try {
        TKOCommand::ParseResponse();
    } catch (const TServerErrorException&) {
        std::string activityLogText, fileText;
        GetTexts(activityLogText, fileText, true);
        // The server's own error message follows the not-sent text.
        AddActivityLogEntry(MessageKindError, NoActionIndex,
                            {activityLogText + " " + result_->ServerErrorMessage}, ServerNow());
        AddActivityFileLine(fileText);
        SetOutcome(TradeRequestOutcome::Answered);
        throw;
    }
    SetOutcome(TradeRequestOutcome::Answered);
    // A reply that parsed but did not succeed is logged as an error, without rethrowing.
    if (result_->Status != crsSucceeded) {
        std::string activityLogText, fileText;
        GetTexts(activityLogText, fileText, true);
        AddActivityLogEntry(MessageKindError, NoActionIndex, {"Error sending request :" + activityLogText},
                            ServerNow());
        AddActivityFileLine(fileText);
    }
}

void TLoggedCommand::ComposeFailureMessage() {
    // The message names the failed request by its not-sent messages-window text.
    result_->ServerErrorMessage = "The following request was not completed: " + NotSentText();
}

void TLoggedCommand::HandleFailure() {
    // The base handling runs first and clears retry_, so an unknown outcome is never resent.
    TTradeCommand::HandleFailure();
    // No readable reply: the server may or may not have acted. The next batches will tell.
    if (result_->Status == crsFailed && !result_->XmlParsed && result_->TransportError != 0) {
        SetOutcome(TradeRequestOutcome::Unknown);
        if (UnknownOutcome)
            UnknownOutcome(std::static_pointer_cast<TLoggedCommand>(shared_from_this()));
    }
}

// ---- create order ----

namespace {

// The server method depends on which conditional orders come attached. None, and any value outside
// the enum, fall through to the plain entry-order method.
const char* CreateOrderMethod(TOrderAttachments attachments) {
    switch (attachments) {
    case TOrderAttachments::Stop:
        return "doPlaceOrderWithStopOrder";
    case TOrderAttachments::Limit:
        return "doPlaceOrderWithLimitOrder";
    case TOrderAttachments::StopAndLimit:
        return "doPlaceOrderWithStopAndLimitOrders";
    case TOrderAttachments::None:
        break;
    }
    return "doPlaceEntryOrder";
}

// StopAndLimit counts for both tests, so BuildParams adds both the stop and the limit parameters.
bool HasStop(TOrderAttachments a) {
    return a == TOrderAttachments::Stop || a == TOrderAttachments::StopAndLimit;
}

bool HasLimit(TOrderAttachments a) {
    return a == TOrderAttachments::Limit || a == TOrderAttachments::StopAndLimit;
}

} // namespace

TCreateOrderCommand::TCreateOrderCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                                         TService* service, TQS3Service* sessionStatistics,
                                         TCreateOrderParams params)
    : TLoggedCommand(std::move(proxy), statistics, CreateOrderMethod(params.Attachments), service),
      Params(std::move(params)), sessionStatistics_(sessionStatistics) {}

void TCreateOrderCommand::BuildParams() {
    // Clearing first keeps a rebuilt request from repeating its parameters.
    ClearParams();
    const TCreateOrderParams& p = Params;
    AddParam("account", p.AccountId);
    AddParam("ccy1", p.Ccy1);
    AddParam("ccy2", p.Ccy2);
    AddParam("amount", FloatToRequestText(p.Amount));
    AddParam("rate", FloatToRequestText(p.Rate));
    AddParam("duration", std::to_string(p.Duration));
    AddParam("execution", p.Hedge ? "1" : "0");
    AddParam("unit", "CURRENCY");
    AddParam("sb", p.Sell ? "S" : "B");
    AddParam("neg", "Y");
    AddParam("sep", "Y");
    AddParam("trader_range", std::to_string(p.TraderRange));
    // A market condition is sent as "I" and any other condition as "E".
    AddParam("cond_type", p.Condition == TOrderCondition::Market ? "I" : "E");
    if (HasStop(p.Attachments)) {
        AddParam("Stop", "true");
        AddParam("rateS", FloatToRequestText(p.StopRate));
        AddParam("amountS", FloatToRequestText(p.StopAmount));
        AddParam("durationS", "0");
        AddParam("executionS", "0");
        // The stop's range is sent only when it is positive.
        if (p.StopRange > 0)
            AddParam("stop_rangeS", std::to_string(p.StopRange));
    }
    if (HasLimit(p.Attachments)) {
        AddParam("Limit", "true");
        AddParam("rateL", FloatToRequestText(p.LimitRate));
        AddParam("amountL", FloatToRequestText(p.LimitAmount));
        AddParam("durationL", "0");
        AddParam("executionL", "0");
    }
    TKOCommand::BuildParams();
}

void TCreateOrderCommand::ParseResponse() {
    TLoggedCommand::ParseResponse();
    // Statistics are noted only for a reply whose XML parsed. If the base parse throws, this line
    // is never reached.
    if (result_->XmlParsed && sessionStatistics_)
        sessionStatistics_->NoteOrderSent(*result_);
}

void TCreateOrderCommand::GetTexts(std::string& activityLogText, std::string& fileText, bool error) const {
    const TCreateOrderParams& p = Params;
    TVarParser vars;
    vars.AddVar("account", p.AccountId);
    vars.AddVar("cur1", p.Ccy1);
    vars.AddVar("cur2", p.Ccy2);
    vars.AddVar("BS", p.Sell ? "SELL" : "BUY");
    // A negative RateDigits means no digit count is known, so the rate is printed with FloatToStr.
    vars.AddVar("rate", p.RateDigits >= 0 ? FixedPointText(p.Rate, p.RateDigits) : FloatToStr(p.Rate));
    const double units = LotUnits(p.AccountId, p.Ccy1, p.Ccy2);
    // The amount is shown in lots. For example, 25000 units of currency with 10000 units a lot
    // gives 2.5 before formatting. When no lot size is known the lot text is left empty.
    vars.AddVar("amount", units != 0 ? FormatFloat("0.0#####", p.Amount / units) : std::string());
    static const NoticeTerms initial{
        "CreateInitial", "Create initial order %cur1%/%cur2% %BS% Price: %rate% Lot:%amount%",
        "CreateInitialError", "Create initial order NOT sent %cur1%/%cur2% %BS% Price: %rate% Lot:%amount%"};
    static const NoticeTerms entry{
        "CreateEntry", "Create entry order %cur1%/%cur2% %BS% Price: %rate% Lot:%amount%", "CreateEntryError",
        "Create entry order NOT sent %cur1%/%cur2% %BS% Price: %rate% Lot:%amount%"};
    // A market condition uses the initial-order terms and any other condition the entry-order
    // terms.
    FillTexts(p.Condition == TOrderCondition::Market ? initial : entry, vars, error, activityLogText,
              fileText);
}

bool TCreateOrderCommand::Answers(const pugi::xml_node& element) const {
    // Matches any updated trade or order on the same account and currency pair; no order or trade
    // id is compared.
    return (Is(element, "trade", "U") || Is(element, "order", "U")) &&
           Value(element, "acct_id") == Params.AccountId && Value(element, "ccy1") == Params.Ccy1 &&
           Value(element, "ccy2") == Params.Ccy2;
}

// ---- close position ----

TClosePositionCommand::TClosePositionCommand(std::shared_ptr<TProxyServer> proxy,
                                             IRequestStatistics* statistics, TService* service)
    : TLoggedCommand(std::move(proxy), statistics, "doCloseTrade", service) {}

void TClosePositionCommand::BuildParams() {
    ClearParams();
    // At market sends execution "2", otherwise "0".
    const std::string execution = AtMarket ? "2" : "0";
    AddParam("trade", TradeId);
    AddParam("amount", FloatToRequestText(Amount));
    AddParam("execution", execution);
    AddParam("rate", FloatToRequestText(Rate));
    AddParam("trader_range", std::to_string(TraderRange));
    AddParam("execution", execution);
    TKOCommand::BuildParams();
}

// Both texts stay empty when the trade is no longer among the open positions.
void TClosePositionCommand::GetTexts(std::string& activityLogText, std::string& fileText, bool error) const {
    activityLogText.clear();
    fileText.clear();
    const TOpenPositionPtr trade = OpenPositionContainer().FindById(TradeId);
    if (!trade)
        return;
    TVarParser vars;
    vars.AddVar("cur1", trade->Ccy1);
    vars.AddVar("cur2", trade->Ccy2);
    vars.AddVar("traden", trade->TradeNumber);
    vars.AddVar("rate", FloatToStr(Rate));
    const double units = LotUnits(trade->AccountId, trade->Ccy1, trade->Ccy2);
    // Lots are computed as in order creation, Amount divided by the account's units a lot, but
    // formatted with FormatAmountText.
    vars.AddVar("amount", units != 0 ? FormatAmountText(Amount / units) : std::string());
    static const NoticeTerms terms{
        "SendCloseTrade",
        "Close position sent: %cur1%/%cur2% Rate: %rate%, For position: %traden%, Lot: %amount%",
        "NotSendCloseTrade",
        "Close position NOT sent: %cur1%/%cur2% Rate: %rate%, For position: %traden%, Lot: %amount%"};
    FillTexts(terms, vars, error, activityLogText, fileText);
}

bool TClosePositionCommand::Answers(const pugi::xml_node& element) const {
    // The close is answered by a deletion or an update of the same trade id.
    return (Is(element, "trade", "D") || Is(element, "trade", "U")) && Value(element, "trade_id") == TradeId;
}

// ---- pending orders ----

namespace {

// The order's common variables; false when the order is not listed.
bool OrderVars(const std::string& orderId, TVarParser& vars, std::string& condType, const char* sideName) {
    // Nothing is added to vars when the order is not listed. sideName lets each caller use the
    // side variable name its templates contain: "SB" for deletion and "BS" for rate changes.
    // condType is returned for choosing the terms.
    const IOrderListModelPtr order = OrderListContainer().FindById(orderId);
    if (!order)
        return false;
    vars.AddVar("cur1", order->Ccy1());
    vars.AddVar("cur2", order->Ccy2());
    vars.AddVar(sideName, BuySellText(TradeSideText(order->Side())));
    vars.AddVar("ordern", order->OrderNumber());
    vars.AddVar("rate", order->RateText());
    vars.AddVar("amount", order->LotText());
    condType = order->CondType();
    return true;
}

} // namespace

TDeleteOrderCommand::TDeleteOrderCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                                         TService* service)
    : TLoggedCommand(std::move(proxy), statistics, "doDeleteOrder", service) {}

void TDeleteOrderCommand::BuildParams() {
    ClearParams();
    AddParam("order", OrderId);
    TKOCommand::BuildParams();
}

void TDeleteOrderCommand::GetTexts(std::string& activityLogText, std::string& fileText, bool error) const {
    // Both texts stay empty when the order is not listed.
    activityLogText.clear();
    fileText.clear();
    TVarParser vars;
    std::string condType;
    if (!OrderVars(OrderId, vars, condType, "SB"))
        return;
    static const NoticeTerms stop{
        "SendRemoveStopOrder",
        "Send remove Stop %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%",
        "NotSendRemoveStopOrder",
        "Remove Stop NOT sent %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%"};
    static const NoticeTerms limit{
        "SendRemoveLimitOrder",
        "Send remove Limit %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%",
        "NotSendRemoveLimitOrder",
        "Remove Limit NOT sent %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%"};
    static const NoticeTerms initial{
        "SendRemoveInitialOrder",
        "Send remove Initial order %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%",
        "NotSendRemoveInitialOrder",
        "Remove Initial order NOT sent %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%"};
    static const NoticeTerms other{
        "SendRemoveOrder", "Send remove Order %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%",
        "NotSendRemoveOrder",
        "Remove Order NOT sent %cur1%/%cur2% %SB% ordern:%ordern% Price:%rate% Lot:%amount%"};
    // Condition type "S" selects stop terms, "L" limit terms and "I" initial-order terms; any
    // other value, including an empty one, selects the generic terms.
    const NoticeTerms& terms = SameText(condType, "S")   ? stop
                               : SameText(condType, "L") ? limit
                               : SameText(condType, "I") ? initial
                                                         : other;
    FillTexts(terms, vars, error, activityLogText, fileText);
}

bool TDeleteOrderCommand::Answers(const pugi::xml_node& element) const {
    // Any "order" element with the same id counts, whatever its act.
    return std::strcmp(element.name(), "order") == 0 && Value(element, "order_id") == OrderId;
}

TChangeOrderRateCommand::TChangeOrderRateCommand(std::shared_ptr<TProxyServer> proxy,
                                                 IRequestStatistics* statistics, TService* service)
    : TLoggedCommand(std::move(proxy), statistics, "doChangeOrderRate", service) {}

void TChangeOrderRateCommand::BuildParams() {
    ClearParams();
    AddParam("order", OrderId);
    AddParam("rate", FloatToRequestText(NewRate));
    // The spread parameter is always sent empty.
    AddParam("spread", "");
    TKOCommand::BuildParams();
}

void TChangeOrderRateCommand::GetTexts(std::string& activityLogText, std::string& fileText,
                                       bool error) const {
    activityLogText.clear();
    fileText.clear();
    TVarParser vars;
    std::string condType;
    if (!OrderVars(OrderId, vars, condType, "BS"))
        return;
    vars.AddVar("newrate", FloatToStr(NewRate));
    static const NoticeTerms stop{
        "SendChangeStopOrder",
        "Send change Stop %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% New "
        "rate:%newrate% Lot:%amount%",
        "NotSendChangeStopOrder",
        "Change Stop NOT sent %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% "
        "New rate:%newrate% Lot:%amount%"};
    static const NoticeTerms limit{
        "SendChangeLimitOrder",
        "Send change Limit %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% New "
        "rate:%newrate% Lot:%amount%",
        "NotSendChangeLimitOrder",
        "Change Limit NOT sent %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% "
        "New rate:%newrate% Lot:%amount%"};
    static const NoticeTerms other{
        "SendChangeOrder",
        "Send change Order %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% New "
        "rate:%newrate% Lot:%amount%",
        "NotSendChangeOrder",
        "Change Order NOT sent %cur1%/%cur2% %BS% order ID:%ordern% Previous rate:%rate% "
        "New rate:%newrate% Lot:%amount%"};
    // Unlike deletion there are no initial-order terms here, so an "I" order gets the generic
    // texts.
    const NoticeTerms& terms = SameText(condType, "S") ? stop : SameText(condType, "L") ? limit : other;
    FillTexts(terms, vars, error, activityLogText, fileText);
}

bool TChangeOrderRateCommand::Answers(const pugi::xml_node& element) const {
    return std::strcmp(element.name(), "order") == 0 && Value(element, "order_id") == OrderId;
}

// ---- stops and limits ----

TCreateConditionalCommand::TCreateConditionalCommand(std::shared_ptr<TProxyServer> proxy,
                                                     IRequestStatistics* statistics, TService* service,
                                                     char condType, uint8_t target)
    : TLoggedCommand(std::move(proxy), statistics,
                     target == 0 ? "doPlaceConditionalOrderAgainstTrade"
                                 : "doPlaceConditionalOrderAgainstOrder",
                     service),
      CondType(condType), Target(target) {}

std::string TCreateConditionalCommand::GetDescription() const {
    // Only 'S' gives the stop description; any other condition type is described as a limit.
    return CondType == 'S' ? "Create Stop order" : "Create Limit order";
}

void TCreateConditionalCommand::BuildParams() {
    ClearParams();
    AddParam("account", AccountId);
    AddParam("trader_range", std::to_string(TraderRange));
    AddParam("rate", FloatToRequestText(Rate));
    // Target 0 attaches the condition to a trade, using trade and cond_type. Any other target
    // attaches it to an order, using order_id and order_type. The constructor picks the server
    // method by the same test.
    if (Target == 0) {
        AddParam("trade", TradeId);
        AddParam("cond_type", std::string(1, CondType));
    } else {
        AddParam("order_id", OrderId);
        AddParam("order_type", std::string(1, CondType));
    }
    TKOCommand::BuildParams();
}

void TCreateConditionalCommand::GetTexts(std::string& activityLogText, std::string& fileText,
                                         bool error) const {
    // Both texts stay empty when the trade or order the condition refers to is not listed.
    activityLogText.clear();
    fileText.clear();
    TVarParser vars;
    vars.AddVar("rate", FloatToStr(Rate));
    TTradeSide side = TTradeSide::Buy;
    if (Target == 0) {
        const TOpenPositionPtr trade = OpenPositionContainer().FindById(TradeId);
        if (!trade)
            return;
        vars.AddVar("cur1", trade->Ccy1);
        vars.AddVar("cur2", trade->Ccy2);
        vars.AddVar("traden", trade->TradeNumber);
        // The trade number is set under both "traden" and "trade", the two names the trade
        // templates use.
        vars.AddVar("trade", trade->TradeNumber);
        side = trade->Side;
    } else {
        const IOrderListModelPtr order = OrderListContainer().FindById(OrderId);
        if (!order)
            return;
        vars.AddVar("cur1", order->Ccy1());
        vars.AddVar("cur2", order->Ccy2());
        vars.AddVar("ordern", order->OrderNumber());
        side = order->Side();
    }
    // The side shown is the opposite of the trade's or order's side. For example, a buy trade gets
    // the sell text.
    vars.AddVar("BS", BuySellText(TradeSideText(Opposite(side))));
    static const NoticeTerms tradeStop{
        "SendCreateTradeStop", "Create stop %cur1%/%cur2% %BS% trade:%trade% Price:%rate%",
        "NotSendCreateTradeStop", "Create stop NOT sent %cur1%/%cur2% %BS% trade:%traden% Price:%rate%"};
    static const NoticeTerms orderStop{
        "SendCreateOrderStop", "Create stop %cur1%/%cur2% %BS%, For order: %ordern%, Rate: %rate%",
        "NotSendCreateOrderStop",
        "Create stop NOT sent %cur1%/%cur2% %BS%, For order: %ordern%, Rate: %rate%"};
    static const NoticeTerms tradeLimit{
        "SendCreateTradeLimit", "Create limit %cur1%/%cur2% %BS% trade:%traden% Price:%rate%",
        "NotSendCreateTradeLimit",
        "Create Limit NOT sent %cur1%/%cur2% %BS%, For trade:%traden% Rate:%rate%"};
    static const NoticeTerms orderLimit{
        "SendCreateOrderLimit", "Create limit %cur1%/%cur2% %BS%, For order: %ordern%, Rate: %rate%",
        "NotSendCreateOrderLimit",
        "Create Limit NOT sent %cur1%/%cur2% %BS%, For order: %ordern%, Rate: %rate%"};
    // The condition type and the target together choose one of four term sets; any type other than
    // 'S' takes a limit set.
    const NoticeTerms& terms =
        CondType == 'S' ? (Target == 0 ? tradeStop : orderStop) : (Target == 0 ? tradeLimit : orderLimit);
    FillTexts(terms, vars, error, activityLogText, fileText);
}

bool TCreateConditionalCommand::Answers(const pugi::xml_node& element) const {
    // Only an updated order counts. For a trade target its trade_id must match; for an order
    // target its if_executed_order_id must match.
    if (!Is(element, "order", "U"))
        return false;
    return Target == 0 ? Value(element, "trade_id") == TradeId
                       : Value(element, "if_executed_order_id") == OrderId;
}

// ---- re-quote confirmation ----

TAcceptRejectedCommand::TAcceptRejectedCommand(std::shared_ptr<TProxyServer> proxy,
                                               IRequestStatistics* statistics, TService* service)
    : TTradeCommand(std::move(proxy), TradeRequestTimeout, statistics, "doConfirmRequotedOrder", service) {}

// This command derives from TTradeCommand directly, so it logs no notices and has no Answers. It
// sends only the order id, with the same 30-second timeout.
void TAcceptRejectedCommand::BuildParams() {
    ClearParams();
    AddParam("order", OrderId);
    TKOCommand::BuildParams();
}

} // namespace korvane

/*
 * Builds trade requests against the current trading session, sends them and keeps track of those
 * whose reply never came. Each builder returns 0 when there is no session, otherwise whatever the
 * session's SendRequest returns. `Send` sets each logged request's timeout, availability check and
 * unknown-outcome callback; that callback feeds `NoteUnknown`, which keeps the request.
 * `ResolveFrom` runs for every message batch only after `Bind` has registered it. It matches batch
 * elements against the kept requests through `Answers` and marks each match resolved.
 * `TradeRequests()` hands out the one shared instance.
 */
#include "trading/TradeRequests.h"

#include "core/ActivityLogSink.h"
#include "core/Seam.h"
#include "core/VarParser.h"
#include "server/QS3Service.h"
#include "server/Services.h"
#include "server/TradingSession.h"
#include "trading/ServerMsgContainer.h"
#include "trading/TradingServices.h"

#include <algorithm>

namespace korvane {

// False also when there is no session, so a request sent while logged out reports itself as not
// sent.
bool IsTradingAvailable() {
    const TTradingSession* session = TradingSession();
    return session && session->TradingServiceState() == saAvailable;
}

// The callback captures `this`; the instance from `TradeRequests()` is a function static, so it
// outlives the requests it sends. Without a session nothing is set and 0 comes back.
int32_t TTradeRequests::Send(const std::shared_ptr<TLoggedCommand>& request,
                             const TCommandCallback& handler) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    request->SetTimeout(session->CommandTimeout());
    request->TradingAvailable = IsTradingAvailable;
    request->UnknownOutcome = [this](const std::shared_ptr<TLoggedCommand>& r) { NoteUnknown(r); };
    return session->SendRequest(request, handler);
}

// The session's statistics service is passed twice, once as request statistics and once as the
// session statistics the create command keeps. Only a create order gets the session's order
// receiver as its handler.
int32_t TTradeRequests::CreateOrder(const TCreateOrderParams& params, TOrderOrigin origin) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    auto request =
        std::make_shared<TCreateOrderCommand>(session->Proxy(), &session->StatisticsService(),
                                              &session->Trading(), &session->StatisticsService(), params);
    request->SetOriginKind(static_cast<uint8_t>(origin));
    return Send(request, session->OrderReceiver());
}

// No reply handler: the outcome shows through the Activity Log texts and the later trade messages.
int32_t TTradeRequests::ClosePosition(const std::string& tradeId, double amount, double rate,
                                      int32_t traderRange, bool atMarket) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    auto request = std::make_shared<TClosePositionCommand>(session->Proxy(), &session->StatisticsService(),
                                                           &session->Trading());
    request->TradeId = tradeId;
    request->Amount = amount;
    request->Rate = rate;
    request->TraderRange = traderRange;
    request->AtMarket = atMarket;
    return Send(request, nullptr);
}

int32_t TTradeRequests::DeleteOrder(const std::string& orderId) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    auto request = std::make_shared<TDeleteOrderCommand>(session->Proxy(), &session->StatisticsService(),
                                                         &session->Trading());
    request->OrderId = orderId;
    return Send(request, nullptr);
}

int32_t TTradeRequests::ChangeOrderRate(const std::string& orderId, double rate) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    auto request = std::make_shared<TChangeOrderRateCommand>(session->Proxy(), &session->StatisticsService(),
                                                             &session->Trading());
    request->OrderId = orderId;
    request->NewRate = rate;
    return Send(request, nullptr);
}

// Any `condType` other than 'S' builds a limit. Target 0 puts `id` in `TradeId`, and any other
// target puts it in `OrderId`. For example, `CreateStopOnOrder` passes 'S' and 1, so the id lands
// in `OrderId`.
int32_t TTradeRequests::SendConditional(char condType, uint8_t target, const std::string& accountId,
                                        const std::string& id, int32_t traderRange, double rate) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    std::shared_ptr<TCreateConditionalCommand> request;
    if (condType == 'S')
        request = std::make_shared<TCreateStopCommand>(session->Proxy(), &session->StatisticsService(),
                                                       &session->Trading(), target);
    else
        request = std::make_shared<TCreateLimitCommand>(session->Proxy(), &session->StatisticsService(),
                                                        &session->Trading(), target);
    request->AccountId = accountId;
    (target == 0 ? request->TradeId : request->OrderId) = id;
    request->TraderRange = traderRange;
    request->Rate = rate;
    return Send(request, nullptr);
}

int32_t TTradeRequests::CreateStopOnTrade(const std::string& accountId, const std::string& tradeId,
                                          int32_t traderRange, double rate) {
    return SendConditional('S', 0, accountId, tradeId, traderRange, rate);
}

int32_t TTradeRequests::CreateLimitOnTrade(const std::string& accountId, const std::string& tradeId,
                                           int32_t traderRange, double rate) {
    return SendConditional('L', 0, accountId, tradeId, traderRange, rate);
}

int32_t TTradeRequests::CreateStopOnOrder(const std::string& accountId, const std::string& orderId,
                                          int32_t traderRange, double rate) {
    return SendConditional('S', 1, accountId, orderId, traderRange, rate);
}

int32_t TTradeRequests::CreateLimitOnOrder(const std::string& accountId, const std::string& orderId,
                                           int32_t traderRange, double rate) {
    return SendConditional('L', 1, accountId, orderId, traderRange, rate);
}

// Bypasses `Send`: the request keeps the timeout it was built with, gets no availability check or
// unknown-outcome callback, and goes to the reject-order receiver.
int32_t TTradeRequests::AcceptRejected(const std::string& orderId) {
    TTradingSession* session = TradingSession();
    if (!session)
        return 0;
    auto request = std::make_shared<TAcceptRejectedCommand>(session->Proxy(), &session->StatisticsService(),
                                                            &session->Trading());
    request->OrderId = orderId;
    return session->SendRequest(request, session->RejectOrderReceiver());
}

// Runs once; a second call would otherwise register a second observer and resolve every batch
// twice.
void TTradeRequests::Bind() {
    if (bound_)
        return;
    bound_ = true;
    ServerMsgContainer().AddBatchObserver([this](const pugi::xml_node& root) { ResolveFrom(root); });
}

// The request stays in `unknown_` until a batch answers it, and it is logged with the error kind
// both to the Activity Log and, prefixed, to the file.
void TTradeRequests::NoteUnknown(const std::shared_ptr<TLoggedCommand>& request) {
    unknown_.push_back(request);
    std::string activityLogText, fileText;
    request->GetTexts(activityLogText, fileText, false);
    AddActivityLogLine(
        MessageKindError,
        NoticeText("MessagesWindowRequestOutcomeUnknown",
                   "No reply to the request; its outcome will show in the next messages: ", {}) +
            activityLogText);
    AddActivityFileLine("Outcome unknown\t" + fileText);
}

// Each top-level element of the batch resolves at most one request, the earliest kept one whose
// `Answers` accepts it. The loop stops as soon as nothing is left to resolve.
void TTradeRequests::ResolveFrom(const pugi::xml_node& batchRoot) {
    if (unknown_.empty())
        return;
    for (const pugi::xml_node& element : batchRoot.children()) {
        const auto answered = std::find_if(unknown_.begin(), unknown_.end(), [&element](const auto& request) {
            return request->Answers(element);
        });
        if (answered == unknown_.end())
            continue;
        const std::shared_ptr<TLoggedCommand> request = *answered;
        unknown_.erase(answered);
        request->SetOutcome(TradeRequestOutcome::Resolved);
        std::string activityLogText, fileText;
        request->GetTexts(activityLogText, fileText, false);
        AddActivityLogLine(8, NoticeText("MessagesWindowRequestOutcomeKnown",
                                         "Outcome known from the server's messages: ", {}) +
                                  activityLogText);
        if (unknown_.empty())
            return;
    }
}

// Returns a copy, so callers can iterate while batches keep erasing from `unknown_`.
std::vector<std::shared_ptr<TLoggedCommand>> TTradeRequests::UnknownRequests() const {
    return unknown_;
}

// One instance per process, built on first use; `Bind` must still be called on it.
TTradeRequests& TradeRequests() {
    static TTradeRequests requests;
    return requests;
}

} // namespace korvane

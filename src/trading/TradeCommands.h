#pragma once
#include "server/KOCommand.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

class TQS3Service;

// What became of a trade request as far as the client knows.
enum class TradeRequestOutcome : uint8_t {
    Pending,  // not answered yet
    Answered, // the server replied (success or error reply)
    NotSent,  // trading was unavailable: nothing went out
    Unknown,  // no reply came (time-out, dropped connection): the server may have acted on it
    Resolved, // was unknown; a later message batch showed the server's answer
};

// Base of every trade request. A trade request is sent exactly once: the service's retry
// decision is overruled, and the HTTP client refuses to resend on a reused connection, because
// the server may have acted on a request whose reply was lost.
class TTradeCommand : public TKOCommand {
public:
    TTradeCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
                  std::string commandName, TService* service);
    void HandleFailure() override;

    TradeRequestOutcome Outcome() const { return outcome_; }
    void SetOutcome(TradeRequestOutcome outcome) { outcome_ = outcome; }

private:
    std::atomic<TradeRequestOutcome> outcome_{TradeRequestOutcome::Pending};
};

// A trade request that checks, just before it is sent, that trading is available, and writes what
// it sends, or why it did not, to the Activity Log and the activity log file. The check and the
// notices run on the main thread; a request that is not sent completes nothing. A request whose
// reply never came is marked unknown and reported to `UnknownOutcome`, never sent again.
class TLoggedCommand : public TTradeCommand {
public:
    TLoggedCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                   std::string commandName, TService* service);

    bool ShouldSkip() override;
    void ParseResponse() override;
    void ComposeFailureMessage() override;
    void HandleFailure() override;
    // The Activity Log text and the activity log file text; the "NOT sent" forms with `error`.
    virtual void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const;
    // Whether an element of a message batch is the server's answer to this request.
    virtual bool Answers(const pugi::xml_node&) const { return false; }

    // Tells whether trading is available; unset: never (main thread).
    std::function<bool()> TradingAvailable;
    // Called on the main thread when the request's outcome became unknown.
    std::function<void(const std::shared_ptr<TLoggedCommand>&)> UnknownOutcome;

protected:
    std::string NotSentText() const;
};

// A market order fills at once, an entry order waits for its rate ("I" and "E" on the wire).
enum class TOrderCondition : uint8_t { Market, Entry };
// What is attached to a new order; it picks the server method.
enum class TOrderAttachments : uint8_t { None, Stop, Limit, StopAndLimit };

// The order of one account: market or entry, with an optional attached stop and limit.
struct TCreateOrderParams {
    std::string AccountId, Ccy1, Ccy2;
    double Amount = 0; // currency units
    int32_t TraderRange = 0;
    bool Hedge = false;
    bool Sell = false;
    double Rate = 0;
    double StopRate = 0, LimitRate = 0, LimitAmount = 0;
    int32_t StopRange = 0;
    double StopAmount = 0;
    int32_t Duration = 0;
    TOrderCondition Condition = TOrderCondition::Market;
    TOrderAttachments Attachments = TOrderAttachments::None;
    int RateDigits = -1; // the log texts' rate in fixed notation with "." and that many decimals
};

class TCreateOrderCommand : public TLoggedCommand {
public:
    TCreateOrderCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                        TService* service, TQS3Service* sessionStatistics, TCreateOrderParams params);
    std::string GetDescription() const override { return "Create order"; }
    void BuildParams() override;
    void ParseResponse() override;
    void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const override;
    bool Answers(const pugi::xml_node& element) const override;

    const TCreateOrderParams Params;

private:
    TQS3Service* sessionStatistics_;
};

class TClosePositionCommand : public TLoggedCommand {
public:
    TClosePositionCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                          TService* service);
    std::string GetDescription() const override { return "Close position"; }
    void BuildParams() override;
    void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const override;
    bool Answers(const pugi::xml_node& element) const override;

    std::string TradeId;
    double Amount = 0;
    double Rate = 0;
    int32_t TraderRange = 0;
    bool AtMarket = false;
};

class TDeleteOrderCommand : public TLoggedCommand {
public:
    TDeleteOrderCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                        TService* service);
    std::string GetDescription() const override { return "Delete order"; }
    void BuildParams() override;
    void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const override;
    bool Answers(const pugi::xml_node& element) const override;

    std::string OrderId;
};

class TChangeOrderRateCommand : public TLoggedCommand {
public:
    TChangeOrderRateCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                            TService* service);
    std::string GetDescription() const override { return "Change order rate"; }
    void BuildParams() override;
    void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const override;
    bool Answers(const pugi::xml_node& element) const override;

    std::string OrderId;
    double NewRate = 0;
};

// A stop ("S") or limit ("L") against a trade (target 0) or an entry order (target 1).
class TCreateConditionalCommand : public TLoggedCommand {
public:
    TCreateConditionalCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                              TService* service, char condType, uint8_t target);
    std::string GetDescription() const override;
    void BuildParams() override;
    void GetTexts(std::string& activityLogText, std::string& fileText, bool error) const override;
    bool Answers(const pugi::xml_node& element) const override;

    std::string AccountId, OrderId, TradeId;
    double Rate = 0;
    int32_t TraderRange = 0;
    const char CondType;
    const uint8_t Target;
};

// The trader accepts a re-quoted order; no availability check and no notices.
class TAcceptRejectedCommand : public TTradeCommand {
public:
    TAcceptRejectedCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                           TService* service);
    std::string GetDescription() const override { return "Accept order"; }
    void BuildParams() override;

    std::string OrderId;
};

} // namespace korvane

namespace korvane {

class TCreateStopCommand : public TCreateConditionalCommand {
public:
    TCreateStopCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics, TService* service,
                       uint8_t target)
        : TCreateConditionalCommand(std::move(proxy), statistics, service, 'S', target) {}
};

class TCreateLimitCommand : public TCreateConditionalCommand {
public:
    TCreateLimitCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                        TService* service, uint8_t target)
        : TCreateConditionalCommand(std::move(proxy), statistics, service, 'L', target) {}
};

} // namespace korvane

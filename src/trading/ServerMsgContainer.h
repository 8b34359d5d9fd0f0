#pragma once
#include "core/DateTime.h"
#include "market/OpenPositionContainer.h"
#include "server/CommandResult.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// Receives every reply of the message poll on the main thread: a reply whose root is "messages"
// has its children turned, in document order, into server messages (ServerMessages.h) that are
// applied to the market containers, or handed to the settings container ("setting"); elements of
// other names change nothing. After a batch with at least one child the containers, the chart
// and trading-system views, the alerts and the chart windows are refreshed once, in one fixed
// order. One malformed element never stops a batch. One global instance (ServerMsgContainer());
// the login resets it and registers ProcessCommandResult with the session.
// A poll's batch is applied in slices of bounded time: what is left continues through
// PostToMainThreadLater, so input, timers and other replies are handled between slices. The
// refresh after it is staged the same way: the trades are valued in slices, the position summary
// and the consolidated positions each take a turn of their own, then the rest refreshes at once.
// Batches that arrive meanwhile wait behind it, in order; Reset drops those not yet applied.
// The event sounds of a batch's messages play once a name, when its messages are applied.
class TServerMsgContainer {
public:
    TServerMsgContainer();

    // A poll's result: applied when its XML was parsed, whatever else the poll reports, so that no
    // batch whose ids were acknowledged is lost. Takes the parsed document out of the result.
    void ProcessCommandResult(const TKOCommandResultPtr& result);
    // Applies a whole batch at once.
    void AfterOpenXML(const pugi::xml_node& root);
    static constexpr std::chrono::milliseconds DefaultSliceTime{20};
    // The most messages and time one slice applies before the rest continues later.
    void SetSliceLimits(int messages, std::chrono::milliseconds time);
    // Batches taken from poll results and not yet applied to their end.
    int PendingBatches() const { return static_cast<int>(pending_.size()); }
    void CreateNewCommand(const pugi::xml_node& element, TDateTime batchTime);
    void RefreshViews();
    // The login passes an empty text, -1 and 0.
    void Reset(const std::string& text, int64_t lastBroadcastId, int64_t lastId);
    // 0 or less clears the limit, 60 or more gives 59 seconds.
    void SetFirstSilenceLimit(int seconds);
    void SetSecondSilenceLimit(int seconds);
    // Called after each "messages" batch was applied, before the refresh, with its root; the
    // trade requests whose outcome is unknown look for their answer here.
    void AddBatchObserver(std::function<void(const pugi::xml_node& root)> observer);

    TDateTime LastBatchTime() const { return lastBatchTime_; }
    bool Busy() const { return busy_; }
    int64_t LastId() const { return lastId_; }
    int64_t LastBroadcastId() const { return lastBroadcastId_; }
    bool Error() const { return error_; }
    TDateTime FirstSilenceLimit() const { return firstSilenceLimit_; }
    TDateTime SecondSilenceLimit() const { return secondSilenceLimit_; }
    const std::string& Text() const { return text_; }

private:
    struct TPendingBatch {
        std::shared_ptr<pugi::xml_document> Document;
        pugi::xml_node Next; // the next message to apply
        bool Begun = false;
        bool HadChildren = false;
        TDateTime Time = 0;
        // After the messages: the refresh under way (none when the batch had no messages).
        bool MessagesDone = false;
        std::unique_ptr<TTradeValuation> Valuation;
        std::vector<std::string> Sounds; // the event sounds of its messages, played at their end
    };

    // False for a root that is not a message batch (nothing of it is applied).
    bool BeginBatch(const pugi::xml_node& root, TPendingBatch& batch);
    // The observers hear the batch; a batch with messages starts its refresh.
    void EndMessages(const pugi::xml_node& root, TPendingBatch& batch);
    // Goes on with the refresh until it is done (true) or the deadline has passed.
    bool RefreshUntil(TPendingBatch& batch, std::chrono::steady_clock::time_point deadline);
    // Applies pending batches until the slice is used up; true when they are all applied.
    bool ApplySlice();
    void ContinueLater();
    // What follows the valuation: order links, accounts (when a trade or an account changed)
    // and every container's listeners.
    void RefreshAfterValuation(bool accountsChanged);

    TDateTime lastBatchTime_;
    bool busy_ = false;
    int64_t lastId_ = 0;
    bool error_ = false;
    TDateTime firstSilenceLimit_;
    TDateTime secondSilenceLimit_;
    int64_t lastBroadcastId_ = 0;
    std::string text_;
    uint64_t tradeChangesBefore_ = 0; // the trade list's change count when the batch began
    bool accountsChanged_ = false;    // the batch had an account or a setting message
    std::vector<std::function<void(const pugi::xml_node&)>> observers_;
    std::deque<TPendingBatch> pending_;
    bool continuing_ = false; // a continuation is queued
    int sliceMessages_ = INT32_MAX;
    std::chrono::milliseconds sliceTime_ = DefaultSliceTime;
};

TServerMsgContainer& ServerMsgContainer();
// Start-up: the global instance, made in start-up order.
void CreateServerMsgContainer();

} // namespace korvane

#include "trading/ServerMsgContainer.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/LiveRateListener.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/SettingsContainer.h"
#include "server/QS3Service.h"
#include "server/TradingSession.h"
#include "trading/ChartWindowsRefresh.h"
#include "trading/PriceAlertCheck.h"
#include "trading/ServerMessages.h"
#include "trading/TradingServices.h"
#include "trading/TradingSystemsSet.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>

namespace korvane {

namespace {

constexpr double SecondSpan = 1.0 / 86400;

TDateTime SilenceLimit(int seconds) {
    if (seconds <= 0)
        return 0;
    return (seconds >= 60 ? 59 : seconds) * SecondSpan;
}

// A batch id; a missing or broken one keeps the last and is logged, and the batch's messages are
// applied all the same: the server counts them as delivered.
void TakeId(const pugi::xml_node& root, const char* name, int64_t& id) {
    int64_t value = 0;
    const std::string_view text = root.attribute(name).value();
    if (TryParseInt(text, value))
        id = value;
    else
        WriteLog("Message batch without a valid \"" + std::string(name) + "\": '" + std::string(text) + "'",
                 LogName::ClientInternalError, LogLevel::Error, Now());
}

void LogInternal(const std::string& text) {
    WriteLog(text, LogName::ClientInternalError, LogLevel::Error, Now());
}

// The order statistics rule: the answer to a market order ("I" removed) or an entry order
// ("E", "ES", "EL", "ESL" updated) is noted for the session statistics.
void NoteOrderAnswer(const pugi::xml_node& element, TDateTime batchTime) {
    const std::string_view condType = element.attribute("cond_type").value();
    const std::string_view act = element.attribute("act").value();
    const bool answered =
        (condType == "I" && act == "D") ||
        ((condType == "E" || condType == "ES" || condType == "EL" || condType == "ESL") && act == "U");
    if (!answered)
        return;
    if (TTradingSession* session = TradingSession())
        session->StatisticsService().NoteOrderAnswered(element.attribute("order_id").value(), batchTime);
}

} // namespace

TServerMsgContainer::TServerMsgContainer()
    : lastBatchTime_(Now()), firstSilenceLimit_(5 * SecondSpan), secondSilenceLimit_(10 * SecondSpan) {}

void TServerMsgContainer::ProcessCommandResult(const TKOCommandResultPtr& result) {
    if (!result || !result->XmlParsed)
        return;
    // The poll reuses its result for the next cycle: the batch keeps the document itself.
    TPendingBatch batch;
    batch.Document = std::make_shared<pugi::xml_document>(std::move(result->Document));
    result->XmlParsed = false;
    pending_.push_back(std::move(batch));
    if (!continuing_ && !ApplySlice())
        ContinueLater();
}

void TServerMsgContainer::AfterOpenXML(const pugi::xml_node& root) {
    try {
        TPendingBatch batch;
        if (!BeginBatch(root, batch))
            return;
        {
            TEventSoundGathering gathering(batch.Sounds);
            for (; batch.Next; batch.Next = batch.Next.next_sibling()) {
                if (batch.Next.type() != pugi::node_element)
                    continue;
                batch.HadChildren = true;
                CreateNewCommand(batch.Next, batch.Time);
            }
        }
        EndMessages(root, batch);
        while (!RefreshUntil(batch, std::chrono::steady_clock::time_point::max())) {
        }
    } catch (const std::exception& e) {
        busy_ = false;
        LogInternal(std::string("Error in TServerMsgContainer.AfterOpenXML ") + typeid(e).name() + "  " +
                    e.what());
    }
}

bool TServerMsgContainer::BeginBatch(const pugi::xml_node& root, TPendingBatch& batch) {
    batch.Begun = true;
    if (!root) {
        error_ = true;
        LogInternal("Error in TServerMsgContainer.AfterOpenXML xmlRootNode is null!");
        return false;
    }
    if (std::strcmp(root.name(), "messages") != 0) {
        busy_ = false;
        return false;
    }
    lastBatchTime_ = Now();
    TakeId(root, "last_brcast", lastBroadcastId_);
    TakeId(root, "last", lastId_);
    batch.Time = Now();
    batch.Next = root.first_child();
    tradeChangesBefore_ = OpenPositionContainer().ChangeCount();
    accountsChanged_ = false;
    return true;
}

void TServerMsgContainer::EndMessages(const pugi::xml_node& root, TPendingBatch& batch) {
    batch.MessagesDone = true;
    PlayEventSounds(batch.Sounds);
    for (const auto& observer : observers_)
        observer(root);
    busy_ = false;
    if (batch.HadChildren)
        batch.Valuation = std::make_unique<TTradeValuation>(OpenPositionContainer());
}

bool TServerMsgContainer::RefreshUntil(TPendingBatch& batch, std::chrono::steady_clock::time_point deadline) {
    if (!batch.Valuation)
        return true;
    try {
        if (!batch.Valuation->RunUntil(deadline))
            return false;
        RefreshAfterValuation(batch.Valuation->Changed() || accountsChanged_);
    } catch (const std::exception& e) {
        // The views are refreshed all the same; the next batch refreshes the containers again.
        LogFailure("TServerMsgContainer refresh of the containers", e);
    }
    batch.Valuation.reset();
    RefreshViews();
    if (IChartWindowsRefresh* windows = Seam<IChartWindowsRefresh>())
        windows->RefreshCharts();
    return true;
}

bool TServerMsgContainer::ApplySlice() {
    const auto deadline = std::chrono::steady_clock::now() + sliceTime_;
    int applied = 0;
    while (!pending_.empty()) {
        TPendingBatch& batch = pending_.front();
        const pugi::xml_node root = batch.Document->document_element();
        try {
            if (!batch.Begun && !BeginBatch(root, batch)) {
                pending_.pop_front();
                continue;
            }
            {
                TEventSoundGathering gathering(batch.Sounds);
                for (; batch.Next; batch.Next = batch.Next.next_sibling()) {
                    if (batch.Next.type() != pugi::node_element)
                        continue;
                    if (applied >= sliceMessages_ || std::chrono::steady_clock::now() >= deadline)
                        return false;
                    batch.HadChildren = true;
                    CreateNewCommand(batch.Next, batch.Time);
                    ++applied;
                }
            }
            if (!batch.MessagesDone)
                EndMessages(root, batch);
            if (!RefreshUntil(batch, deadline))
                return false;
        } catch (const std::exception& e) {
            busy_ = false;
            LogInternal(std::string("Error in TServerMsgContainer.AfterOpenXML ") + typeid(e).name() + "  " +
                        e.what());
        }
        pending_.pop_front();
    }
    return true;
}

void TServerMsgContainer::ContinueLater() {
    continuing_ = true;
    PostToMainThreadLater([this] {
        continuing_ = false;
        if (!ApplySlice())
            ContinueLater();
    });
}

void TServerMsgContainer::SetSliceLimits(int messages, std::chrono::milliseconds time) {
    sliceMessages_ = messages;
    sliceTime_ = time;
}

void TServerMsgContainer::RefreshAfterValuation(bool accountsChanged) {
    OrderListContainer().RefreshLinks();
    // The accounts' totals are sums over their trades: with the trades and the accounts as
    // they were, so are they.
    if (accountsChanged)
        AccountContainer().Recalculate();
    DealingRatesContainer().NotifyChanged();
    CurrencyReferenceRatesContainer().NotifyChanged();
    OrderListContainer().NotifyChanged();
    OpenPositionContainer().NotifyChanged(
        OpenPositionContainer().ChangeCount() != tradeChangesBefore_ ? 0xFFFF : 0);
    AccountContainer().NotifyChanged(0);
}

void TServerMsgContainer::RefreshViews() {
    if (ILiveRateListener* charts = Seam<ILiveRateListener>())
        charts->RefreshLastValues();
    if (ITradingSystemsSet* systems = Seam<ITradingSystemsSet>())
        systems->RefreshViews();
    if (IPriceAlertCheck* alerts = Seam<IPriceAlertCheck>())
        alerts->CheckRates();
}

namespace {

// Reads one message and applies it; made on the stack, as each is freed before the next.
// `onRead` runs once the message reads. A message that cannot be read is dropped and the batch
// goes on with the next one; a failure of `onRead` or of Apply ends that step only.
template <class M, class... Args>
void ReadAndApply(std::string_view name, const std::function<void()>& onRead, const pugi::xml_node& element,
                  Args... args) {
    const auto logReading = [name](const std::exception& e) {
        LogFailure("TServerMsgContainer.CreateNewCommand reading <" + std::string(name) + ">", e);
    };
    try {
        M message(element, args...);
        if (onRead) {
            try {
                onRead();
            } catch (const std::exception& e) {
                logReading(e);
            }
        }
        try {
            message.Apply();
        } catch (const std::exception& e) {
            LogFailure("TServerMsg.Apply of <" + std::string(name) + ">", e);
        }
    } catch (const std::exception& e) {
        logReading(e);
    }
}

} // namespace

void TServerMsgContainer::CreateNewCommand(const pugi::xml_node& element, TDateTime batchTime) {
    try {
        const std::string_view name = element.name();
        // A parsed batch lies in memory in document order, its texts in one block and its elements
        // and attributes in another: what the next elements read is asked for while this one is
        // applied. Only a hint, which never faults.
        const auto node = reinterpret_cast<uintptr_t>(element.internal_object());
        const auto text = reinterpret_cast<uintptr_t>(name.data());
        for (uintptr_t line = 6; line < 10; ++line) {
            __builtin_prefetch(reinterpret_cast<const void*>(node + 64 * line));
            __builtin_prefetch(reinterpret_cast<const void*>(text + 64 * line));
        }
        if (name == "pair") {
            ReadAndApply<TPairSrvmsg>(name, {}, element, batchTime);
        } else if (name == "offer") {
            ReadAndApply<TOfferSrvmsg>(name, {}, element);
        } else if (name == "trade") {
            ReadAndApply<TTraidSrvmsg>(name, {}, element);
        } else if (name == "order") {
            // A trade shows its linked orders' rates: every trade is valued again.
            OpenPositionContainer().ValueAllNext();
            ReadAndApply<TOrderSrvmsg>(name, [&] { NoteOrderAnswer(element, batchTime); }, element);
        } else if (name == "account") {
            accountsChanged_ = true;
            ReadAndApply<TAccountSrvmsg>(name, {}, element);
        } else if (name == "setting") {
            accountsChanged_ = true;
            try {
                SettingsContainer().ApplySettingMessage(element);
            } catch (const std::exception& e) {
                LogFailure("TServerMsgContainer.CreateNewCommand reading <" + std::string(name) + ">", e);
            }
        }
    } catch (const std::exception&) {
        LogInternal("Error in TServerMsgContainer.CreateNewCommand");
    }
}

void TServerMsgContainer::Reset(const std::string& text, int64_t lastBroadcastId, int64_t lastId) {
    text_ = text;
    pending_.clear();
    lastBroadcastId_ = lastBroadcastId;
    lastId_ = lastId;
}

void TServerMsgContainer::SetFirstSilenceLimit(int seconds) {
    firstSilenceLimit_ = SilenceLimit(seconds);
}

void TServerMsgContainer::SetSecondSilenceLimit(int seconds) {
    secondSilenceLimit_ = SilenceLimit(seconds);
}

void TServerMsgContainer::AddBatchObserver(std::function<void(const pugi::xml_node&)> observer) {
    observers_.push_back(std::move(observer));
}

TServerMsgContainer& ServerMsgContainer() {
    static TServerMsgContainer container;
    return container;
}

void CreateServerMsgContainer() {
    ServerMsgContainer();
}

} // namespace korvane

#include "trading/ServerMsgContainer.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/SettingsContainer.h"
#include "market/TradingSystemsServices.h"
#include "server/QS3Service.h"
#include "server/TradingSession.h"
#include "trading/ServerMessages.h"
#include "trading/TradingServices.h"

#include <cstring>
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
    if (result && result->XmlParsed)
        AfterOpenXML(result->Document.document_element());
}

void TServerMsgContainer::AfterOpenXML(const pugi::xml_node& root) {
    try {
        if (!root) {
            error_ = true;
            LogInternal("Error in TServerMsgContainer.AfterOpenXML xmlRootNode is null!");
            return;
        }
        bool hadChildren = false;
        if (std::strcmp(root.name(), "messages") == 0) {
            lastBatchTime_ = Now();
            TakeId(root, "last_brcast", lastBroadcastId_);
            TakeId(root, "last", lastId_);
            const TDateTime batchTime = Now();
            OpenPositionContainer().ClearChangedFlag();
            for (const pugi::xml_node& child : root.children()) {
                if (child.type() != pugi::node_element)
                    continue;
                hadChildren = true;
                CreateNewCommand(child, batchTime);
            }
            for (const auto& observer : observers_)
                observer(root);
        }
        busy_ = false;
        if (hadChildren) {
            RefreshContainers();
            RefreshViews();
            if (TradingServices().RefreshCharts)
                TradingServices().RefreshCharts();
        }
    } catch (const std::exception& e) {
        busy_ = false;
        LogInternal(std::string("Error in TServerMsgContainer.AfterOpenXML ") + typeid(e).name() + "  " +
                    e.what());
    }
}

void TServerMsgContainer::RefreshContainers() {
    try {
        OpenPositionContainer().Recalculate();
        OrderListContainer().RefreshLinks();
        AccountContainer().Recalculate();
        DealingRatesContainer().NotifyChanged();
        CurrencyReferenceRatesContainer().NotifyChanged();
        OrderListContainer().NotifyChanged();
        OpenPositionContainer().NotifyChanged(OpenPositionContainer().Changed() ? 0xFFFF : 0);
        AccountContainer().NotifyChanged(0);
    } catch (const std::exception& e) {
        // The views are refreshed all the same; the next batch refreshes the containers again.
        LogFailure("TServerMsgContainer refresh of the containers", e);
    }
}

void TServerMsgContainer::RefreshViews() {
    if (TradingServices().RefreshLastValues)
        TradingServices().RefreshLastValues();
    if (ITradingSystemsSet* systems = TradingSystemsServices().TradingSystemsSet)
        systems->RefreshViews();
    if (IAlertList* alerts = TradingSystemsServices().AlertList)
        alerts->CheckRates();
}

void TServerMsgContainer::CreateNewCommand(const pugi::xml_node& element, TDateTime batchTime) {
    try {
        const std::string_view name = element.name();
        std::unique_ptr<TServerMsg> message;
        try {
            if (name == "offer") {
                message = std::make_unique<TOfferSrvmsg>(element);
            } else if (name == "pair") {
                message = std::make_unique<TPairSrvmsg>(element, batchTime);
            } else if (name == "trade") {
                message = std::make_unique<TTraidSrvmsg>(element);
            } else if (name == "order") {
                message = std::make_unique<TOrderSrvmsg>(element);
                NoteOrderAnswer(element, batchTime);
            } else if (name == "account") {
                message = std::make_unique<TAccountSrvmsg>(element);
            } else if (name == "setting") {
                SettingsContainer().ApplySettingMessage(element);
            }
        } catch (const std::exception& e) {
            // A message that cannot be read is dropped; the batch goes on with the next one.
            LogFailure("TServerMsgContainer.CreateNewCommand reading <" + std::string(name) + ">", e);
        }
        if (message) {
            try {
                message->Apply();
            } catch (const std::exception& e) {
                // One message's failure ends that message only.
                LogFailure("TServerMsg.Apply of <" + std::string(name) + ">", e);
            }
        }
    } catch (const std::exception&) {
        LogInternal("Error in TServerMsgContainer.CreateNewCommand");
    }
}

void TServerMsgContainer::Reset(const std::string& text, int64_t lastBroadcastId, int64_t lastId) {
    text_ = text;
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

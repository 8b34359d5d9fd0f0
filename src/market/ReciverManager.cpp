/*
 * Loads the login snapshot into the global data containers and tracks whether the login may go on.
 * Start resets the failure state and the server clock and asks the session for the snapshot.
 * OnSnapshot checks the root and the server time, Load fills the containers and the message ids,
 * and Finish recalculates. Every problem goes through Fail, which raises a flag and keeps the
 * first reason. LoadPairs and SaveOfflineSnapshot read and write the instruments and rates of the
 * off-line file.
 */
#include "market/ReciverManager.h"

#include "core/ActivityLogSink.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/LowestInstrumentId.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"
#include "platform/FileStamp.h"
#include "server/InformationNotices.h"
#include "server/TradingSession.h"

#include <limits>
#include <sstream>
#include <stdexcept>

namespace korvane {

namespace {

constexpr uint8_t SnapshotErrorAction = 11;

// Writes an error line to the Activity Log, stamped with the server time.
void ActivityLine(const std::string& text) {
    AddActivityLogEntry(MessageKindError, SnapshotErrorAction, {text}, ServerNow());
}

// Runs one finishing step; a failure is logged and the next step still runs.
template <class Step> void Guarded(const char* operation, Step step) {
    // Only std::exception is caught; the log line names the failing step.
    try {
        step();
    } catch (const std::exception& e) {
        WriteLog(std::string("Error in ") + operation + ": " + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, Now());
    }
}

} // namespace

// Never deleted, so no destructor runs at exit; CreateExchContainer only forces creation at
// start-up.
TExchContainer& ExchContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TExchContainer* container = new TExchContainer;
    return *container;
}

void CreateExchContainer() {
    ExchContainer();
}

TMessagesContainer& MessagesContainer() {
    static TMessagesContainer* container = new TMessagesContainer;
    return *container;
}

void CreateMessagesContainer() {
    MessagesContainer();
}

TReciverManager::TReciverManager() {
    ResetServerClock();
}

void TReciverManager::Start(TTradingSession& session) {
    // Forgets the last loaded server time so that this login's snapshot is not skipped as old.
    lastSysdate_.clear();
    // Each login starts clean: a failed earlier snapshot must not fail this one.
    failed_.SetValue(false);
    {
        std::lock_guard guard(failureLock_);
        failureText_.clear();
    }
    ResetServerClock();
    // The handler is bound before the request is sent, so OnSnapshot is in place for its answer.
    session.SetInitialDataHandler([this](const TKOCommandResultPtr& result) { OnSnapshot(result); });
    try {
        session.RequestInitialData(0);
    } catch (const std::exception& e) {
        WriteLog(std::string("Error in TReciverManager.Start: ") + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, Now());
        // A request that throws leaves no snapshot to handle; Failed and FailureText then report
        // it.
        Fail(std::string("The trading state could not be asked for: ") + e.what());
    }
}

void TReciverManager::Fail(const std::string& why) {
    // The flag is set on every call, but only the first reason is kept, so later failures do not
    // replace the message shown.
    failed_.SetValue(true);
    std::lock_guard guard(failureLock_);
    if (failureText_.empty())
        failureText_ = why;
}

std::string TReciverManager::FailureText() const {
    std::lock_guard guard(failureLock_);
    return failureText_;
}

void TReciverManager::OnSnapshot(const TKOCommandResultPtr& result) {
    // This covers a missing, unparsed or failed result. The server's error text is appended when
    // present: an error text of timeout gives "The trading state could not be read: timeout".
    if (!result || !result->XmlParsed || result->Status != crsSucceeded) {
        Fail("The trading state could not be read" +
             (result && !result->ErrorText.empty() ? ": " + result->ErrorText : std::string()));
        return;
    }
    try {
        const pugi::xml_node root = result->Document.document_element();
        if (std::string(root.name()) != "all") {
            Fail("The trading state has an unknown form \"" + std::string(root.name()) + "\"");
            return;
        }
        // Server times compare as texts, character by character. A snapshot whose sysdate is not
        // greater than the last one loaded skips Load but still runs Finish, as does one without a
        // sysdate.
        const pugi::xml_attribute sysdate = root.attribute("sysdate");
        if (!sysdate) {
            // Without a server time it cannot be told newer than what was loaded: not loaded.
            Fail("The trading state has no server time");
            ActivityLine("message error : sysdate expected");
        } else if (std::string(sysdate.value()) > lastSysdate_) {
            Load(root);
        }
        // Finish runs after a loaded, skipped or timeless snapshot alike; an exception from Load
        // skips it.
        Finish();
    } catch (const std::exception& e) {
        WriteLog(std::string("Error in TReciverManager.AfterOpenXML: ") + e.what(),
                 LogName::ClientInternalError, LogLevel::Always, Now());
        Fail(std::string("The trading state could not be loaded: ") + e.what());
    }
}

void TReciverManager::Load(const pugi::xml_node& root) {
    // Emptied only for a snapshot that is loaded: a repeated one must not lose the accounts.
    AccountContainer().Clear();
    // A missing or bad idseq throws to OnSnapshot after the accounts were already emptied, and
    // Finish does not run.
    if (!TryParseInt(std::string_view(root.attribute("idseq").value()), lastMessageId_))
        throw std::runtime_error("bad message id \"" + std::string(root.attribute("idseq").value()) + "\"");
    // Reset first, so a snapshot without idbrc keeps no broadcast id from an earlier one. A bad
    // idbrc fails the login, but loading goes on.
    lastBroadcastId_ = 0;
    if (const pugi::xml_attribute idbrc = root.attribute("idbrc")) {
        if (!TryParseInt(std::string_view(idbrc.value()), lastBroadcastId_)) {
            Fail("The trading state has a bad broadcast id");
            ActivityLine("last_brcast not found");
        }
    }
    // Recorded only after idseq parsed, so a snapshot rejected there is not counted as loaded next
    // time.
    lastSysdate_ = root.attribute("sysdate").value();
    SetServerTime(lastSysdate_);

    // Each part is optional; a missing one leaves its container as it was, except the accounts,
    // which were emptied above.
    if (const pugi::xml_node exch = root.child("exch"))
        ExchContainer().OpenFromXML(exch);
    if (const pugi::xml_node users = root.child("users"))
        UsersContainer().OpenFromXML(users);
    if (const pugi::xml_node settings = root.child("settings")) {
        // Settings are emptied only when the snapshot carries new ones.
        SettingsContainer().Clear();
        SettingsContainer().OpenFromXML(settings);
    }
    const pugi::xml_node pairs = root.child("pairs");
    if (pairs) {
        // A new snapshot replaces the instruments of an earlier login instead of adding to them.
        InstrumentContainer().Clear();
        InstrumentContainer().OpenFromXML(pairs);
        // Error flags fail the login without stopping the load; the later parts are still read.
        if (InstrumentContainer().ErrorFlag())
            Fail("The trading state has a bad instrument");
    }
    if (const pugi::xml_node accounts = root.child("accounts")) {
        AccountContainer().OpenFromXML(accounts);
        if (AccountContainer().ErrorFlag())
            Fail("The trading state has a bad account");
    }
    // Reset to the int32 maximum before the rates read the pairs, here and in LoadPairs.
    SetLowestInstrumentId(std::numeric_limits<int32_t>::max());
    // pairs may be an empty node when the snapshot has none; the rate containers are called with
    // it all the same.
    DealingRatesContainer().OpenFromPairXML(pairs);
    CurrencyReferenceRatesContainer().OpenFromXML(pairs);
    if (DealingRatesContainer().ErrorFlag() || CurrencyReferenceRatesContainer().ErrorFlag())
        Fail("The trading state has a bad rate");

    // Every trades and orders part is opened, in document order, after the instruments and
    // accounts are loaded.
    for (const pugi::xml_node& part : root.children()) {
        const std::string name = part.name();
        if (name == "trades")
            OpenPositionContainer().OpenFromXML(part);
        else if (name == "orders")
            OrderListContainer().OpenFromXML(part);
    }
}

void TReciverManager::Finish() {
    // Each step is guarded separately, so a link refresh that throws still lets the positions and
    // accounts recalculate.
    Guarded("TOrderListContainer.RefreshLinks", [] { OrderListContainer().RefreshLinks(); });
    Guarded("TOpenPositionContainer.Recalculate", [] { OpenPositionContainer().Recalculate(); });
    Guarded("TAccountContainer.Recalculate", [] { AccountContainer().Recalculate(); });
    // A MARKET_STATUS setting other than 0 posts the market-closed notice; a missing setting
    // counts as 0.
    if (SettingsContainer().GetIntValue("MARKET_STATUS", "", 0) != 0)
        AddInformationNotice(Dictionary().GetText("UserInformationMarketClosed", "Market closed"));
}

void TReciverManager::LoadPairs(const pugi::xml_node& root) {
    try {
        // Unlike Load, this empties all three containers even when the root has no pairs part.
        SetLowestInstrumentId(std::numeric_limits<int32_t>::max());
        InstrumentContainer().Clear();
        DealingRatesContainer().Clear();
        CurrencyReferenceRatesContainer().Clear();
        if (const pugi::xml_node pairs = root.child("pairs")) {
            InstrumentContainer().OpenFromXML(pairs);
            DealingRatesContainer().OpenFromPairXML(pairs);
            CurrencyReferenceRatesContainer().OpenFromXML(pairs);
        }
    } catch (const std::exception& e) {
        // The login form tells the trader when the off-line data cannot be used.
        WriteLog(std::string("Error in TReciverManager.LoadPairs: ") + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, Now());
    }
}

bool TReciverManager::SaveOfflineSnapshot() const {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // The root is all, with one pairs child: the form LoadPairs reads back from the document
    // element.
    pugi::xml_node pairs = doc.append_child("all").append_child("pairs");
    const TCurrencyReferenceRatesContainer& records = CurrencyReferenceRatesContainer();
    for (int i = 0; i < records.Count(); ++i) {
        const TCurrencyReferenceRatesModel& r = records.Items(i);
        pugi::xml_node pair = pairs.append_child("pair");
        const auto set = [&pair](const char* name, const std::string& value) {
            pair.append_attribute(name) = value.c_str();
        };
        // instrument_id is written only when an instrument matches the currencies.
        if (const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(r.Ccy1, r.Ccy2))
            set("instrument_id", std::to_string(instrument->InstrumentId()));
        set("ccy1", r.Ccy1);
        set("ccy2", r.Ccy2);
        set("sort_order", r.SortOrderText);
        set("buy_rate", r.BuyRateText);
        set("sell_rate", r.SellRateText);
        set("high_rate", r.DisplayHigh.Text());
        set("low_rate", r.DisplayLow.Text());
        set("last_buy_rate", r.BuyShown.Text());
        set("last_sell_rate", r.SellShown.Text());
        set("lot_size", r.LotSizeText);
        set("ccy_contract", r.ContractCurrency);
        set("point_size", r.PointSizeText);
        set("left_intr", r.LeftInterest);
        set("right_intr", r.RightInterest);
        // datetime is written only when a dealing quote exists for the pair.
        if (const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(r.Ccy1, r.Ccy2))
            set("datetime", quote->DateTimeText);
        set("high_buy_rate", r.HighBuy.Text());
        set("high_sell_rate", r.HighSell.Text());
        set("low_buy_rate", r.LowBuy.Text());
        set("low_sell_rate", r.LowSell.Text());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    // The snapshot holds the trader's accounts and trades: the owner's alone.
    return WriteFileAtomic(ProgramFolder() + "Offline.xml", out.str(), TFileAccess::OwnerOnly);
}

TReciverManager& ReciverManager() {
    // Lives until the process ends, like the other start-up globals.
    static TReciverManager* receiver = new TReciverManager;
    return *receiver;
}

void CreateReciverManager() {
    ReciverManager();
}

} // namespace korvane

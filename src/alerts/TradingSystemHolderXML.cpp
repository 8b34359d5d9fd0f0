/*
 * Saves and restores a trading-system instance as a "TradingSystemHolder" element. Saving writes
 * the definition id, market, edited account and amount, parameters and outputs. Only while trading
 * does it also write the last event bar time and the trade counters. Loading requires the
 * definition to be in the library; other problems are logged and leave what was read. The saved
 * trading flag goes into RestoredTradingState rather than being applied.
 */
#include "alerts/TradingSystemHolder.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/AccountContainer.h"
#include "script/DefinitionXML.h"
#include "script/SignalList.h"

#include <exception>

namespace korvane {

namespace {

// Also the instance-id format: a fresh id is the current time written this way, and
// LastBarDateTime uses it so ParseLastBarTime can read it back.
constexpr const char* InstanceIdPattern = "yyyymmddhhnnsszzz";

int64_t AccountIdOf(const std::string& text) {
    // A missing or non-numeric id becomes -1, the default account id.
    int64_t id = -1;
    return TryParseInt(text, id) ? id : -1;
}

} // namespace

void TtradingSystemHolder::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node e = parent.append_child("TradingSystemHolder");
    SetAttr(e, "SignalID", DefinitionCopy() ? DefinitionCopy()->ID : ID);
    SetAttr(e, "indicatorVarName", ParentVarName);
    SetAttr(e, "sInstanceUniqueID", InstanceUniqueID);
    SetAttr(e, "FinstrumentID", std::to_string(instrumentId_));
    SetAttr(e, "Finterval", std::to_string(intervalCode_));
    SetAttr(e, "FBS", side_);
    pugi::xml_node info = e.append_child("tradingInfo");
    const std::string accountId = std::to_string(EditedTradingInfo.AccountId);
    SetAttr(info, "acctID", accountId);
    SetAttr(info, "acctN", EditedTradingInfo.AccountNumber);
    SetAttr(info, "amount", FloatToStr(EditedTradingInfo.Amount));
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    // Writes the account's number when the id is known, otherwise the id text itself.
    SetAttr(info, "SavedAcctN", account ? account->acct_n : accountId);
    Parameters.SaveToXMLNode(e);
    Outputs->SaveToXML(e);
    const bool trading = IsTrading();
    SetAttr(e, "TradingEnabled", BoolText(trading));
    // A stopped instance saves no bar time or counters, so its bar time loads back as 0.
    if (!trading)
        return;
    SetAttr(e, "LastBarDateTime", FormatDateTime(InstanceIdPattern, EventBarTime()));
    const std::vector<TeventInfoRecord> counters = EventCounters();
    if (counters.empty())
        return;
    pugi::xml_node list = e.append_child("EventInfoList");
    for (const TeventInfoRecord& c : counters) {
        pugi::xml_node item = list.append_child("EventInfo");
        SetAttr(item, "VarName", c.VarName);
        SetAttr(item, "TradingCount", std::to_string(c.Count));
    }
}

bool TtradingSystemHolder::LoadFromXML(const pugi::xml_node& e) {
    std::string text;
    TSignalList* library = TradingSystemLibrary();
    if (!OptionalAttr(e, "SignalID", text) || !library || !library->FindByID(text))
        return false;
    try {
        bool amountRead = true;
        if (const pugi::xml_node info = e.child("tradingInfo")) {
            // A bad amount is not fatal: the rest is read and the instance comes back stopped.
            EditedTradingInfo.Amount = 1.0;
            amountRead = OptionalAttr(info, "amount", text) && TryParseFloat(text, EditedTradingInfo.Amount);
            // A missing or unparsable amount falls back to 1 lot and keeps RestoredTradingState
            // false below.
            if (!amountRead)
                EditedTradingInfo.Amount = 1.0;
            EditedTradingInfo.AccountId = OptionalAttr(info, "acctID", text) ? AccountIdOf(text) : -1;
            OptionalAttr(info, "acctN", EditedTradingInfo.AccountNumber);
            OptionalAttr(info, "SavedAcctN", EditedTradingInfo.SavedAccountNumber);
        } else {
            EditedTradingInfo.Amount = 1.0;
            // Without trading info, the first account in the container is taken, or -1 when there
            // is none.
            EditedTradingInfo.AccountId =
                AccountContainer().Count() > 0 ? AccountIdOf(AccountContainer().Items(0).acct_id) : -1;
        }
        if (OptionalAttr(e, "indicatorVarName", text))
            ParentVarName = text;
        if (OptionalAttr(e, "sInstanceUniqueID", text))
            InstanceUniqueID = text;
        else
            InstanceUniqueID = FormatDateTime(InstanceIdPattern, Now());
        if (const pugi::xml_node parameters = e.child("SignalProperty")) {
            Parameters.LoadFromXMLNode(parameters, false);
            Loaded = true;
        }
        if (e.child("OUTpointList")) {
            TTradingSystemPointDescriptorList saved;
            saved.LoadFromXML(e);
            // Each output keeps its place in the definition but takes the saved settings.
            Outputs->ApplyAppearanceFromTS(saved);
            Outputs->ApplyAppearanceFromTS2(saved);
        }
        SetEventBarTime(OptionalAttr(e, "LastBarDateTime", text) ? ParseLastBarTime(text) : 0);
        // Trading is marked for restoring only when the amount was read and the saved flag is
        // true.
        RestoredTradingState = amountRead && OptionalAttr(e, "TradingEnabled", text) && BoolFromText(text);
        if (const pugi::xml_node list = e.child("EventInfoList")) {
            std::lock_guard g(lock_);
            counters_.clear();
            // A RequiredAttr failure throws and ends the reading; counters read before it stay,
            // and the function still returns true.
            for (pugi::xml_node item : list.children("EventInfo"))
                counters_.push_back({RequiredAttr(item, "VarName"), RequiredIntAttr(item, "TradingCount")});
        }
    } catch (const std::exception& ex) {
        WriteLog(std::string("TtradingSystemHolder.LoadFromXML  ") + ex.what(), LogName::Script,
                 LogLevel::Always, ServerNow());
    }
    return true;
}

} // namespace korvane

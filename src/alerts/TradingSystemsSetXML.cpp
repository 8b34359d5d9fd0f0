// The trading-systems set's part of chart layouts: an instance saved with its chart and made
// again when the layout loads.
#include "alerts/AccountChange.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "script/SignalList.h"

#include <exception>
#include <optional>

namespace korvane {

namespace {

// The attributes an instance is built from before it reads its element.
struct TTradingSystemHolderXMLAttrsRec {
    int32_t InstrumentId = 0;
    int32_t IntervalCode = 0;
    std::string Side;
    std::string DefinitionId;
    std::string InstanceId;
};

// Returns null when the instrument or interval attribute is not an integer, or when the side or
// definition attribute is absent. A missing instance-id attribute reads as an empty string here,
// and LoadHolderFromXML then refuses it.
std::optional<TTradingSystemHolderXMLAttrsRec> ReadTradingSystemHolderAttrs(const pugi::xml_node& e) {
    TTradingSystemHolderXMLAttrsRec attrs;
    if (!TryParseInt(e.attribute("FinstrumentID").value(), attrs.InstrumentId) ||
        !TryParseInt(e.attribute("Finterval").value(), attrs.IntervalCode) || !e.attribute("FBS") ||
        !e.attribute("SignalID"))
        return std::nullopt;
    attrs.Side = e.attribute("FBS").value();
    attrs.DefinitionId = e.attribute("SignalID").value();
    attrs.InstanceId = e.attribute("sInstanceUniqueID").value();
    return attrs;
}

} // namespace

// The instance is looked up under the set's lock, and one that is not a TtradingSystemHolder
// counts as not here. An exception thrown while saving is logged and answered as false, so the
// rest of the layout can still be saved.
bool TTradingSystemsSet::SaveHolderToXML(const std::string& instanceId, pugi::xml_node node) const {
    std::lock_guard g(lock_);
    const auto* holder = dynamic_cast<const TtradingSystemHolder*>(FindByInstanceId(instanceId));
    if (!holder)
        return false;
    try {
        holder->SaveToXML(node);
        return true;
    } catch (const std::exception& e) {
        LogFailure("Saving a trading system " + instanceId, e);
        return false;
    }
}

TtradingSystemHolder* TTradingSystemsSet::LoadHolderFromXML(const pugi::xml_node& node) {
    const pugi::xml_node e = node.child("TradingSystemHolder");
    const auto attrs = e ? ReadTradingSystemHolderAttrs(e) : std::nullopt;
    TSignalList* library = TradingSystemLibrary();
    const TSignal* definition = attrs && library ? library->FindByID(attrs->DefinitionId) : nullptr;
    // Refused when the element, its attributes, the library or the definition is missing, when the
    // id is empty, or when an instance with that id is already here, so loading the same layout
    // twice makes no second copy.
    if (!definition || attrs->InstanceId.empty() || FindByInstanceId(attrs->InstanceId))
        return nullptr;
    TtradingSystemHolder* holder = nullptr;
    try {
        holder = &AddHolder(attrs->InstrumentId, attrs->IntervalCode, *definition, attrs->Side);
        // AddHolder gives the instance an id of its own. LoadFromXML then reads the saved id, and
        // Rekey moves the lookup entry from the made id to the loaded one.
        const std::string madeId = holder->InstanceId();
        holder->LoadFromXML(e);
        Rekey(madeId);
        // With no accounts in the container, LoadOfflineAccount is called before the saved account
        // is looked up.
        if (AccountContainer().Count() == 0)
            LoadOfflineAccount();
        TTradingInfo& info = holder->EditedTradingInfo;
        // When the saved account id is not in the container, the trader is asked for another.
        // Refusing, or having no IAccountChange, removes the new instance and answers null.
        if (!AccountContainer().HasAccount(std::to_string(info.AccountId))) {
            IAccountChange* change = Seam<IAccountChange>();
            const std::optional<std::string> chosen =
                change ? change->ChooseAccount(info.SavedAccountNumber, definition->SigName) : std::nullopt;
            if (!chosen) {
                RemoveHolder(*holder);
                return nullptr;
            }
            // A chosen id the container does not know leaves the account fields as they were
            // loaded. An acct_id that does not parse as an integer keeps the old AccountId but
            // still takes the account number.
            if (const TAccountModel* account = AccountContainer().FindAccountById(*chosen)) {
                int64_t id = -1;
                if (TryParseInt(account->acct_id, id))
                    info.AccountId = id;
                info.AccountNumber = account->acct_n;
            }
        }
        holder->UpdateHintTexts();
        holder->Compile();
        return holder;
    } catch (const std::exception& ex) {
        LogFailure("Restoring a trading system " + attrs->InstanceId, ex);
        if (holder)
            RemoveHolder(*holder);
        return nullptr;
    }
}

} // namespace korvane

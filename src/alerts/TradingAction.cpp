/*
 * Copies, compares and stores a trading output's action settings and its per-account list. Assign
 * and SameSettings take no lock; CopyTo and CopyFrom wrap Assign in this object's mutex. SaveToXML
 * writes one TradingAction element with an aList of aItem children, and LoadFromXML reads that
 * shape back with defaults for missing attributes. Accounts enter only through setAinfo when
 * copying or loading, which keeps their ids non-empty and unique.
 */
#include "alerts/TradingAction.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "script/DefinitionXML.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

void TtradingAction::Assign(const TtradingAction& other) {
    // Without this, clearing the accounts would empty the list before it is copied.
    if (&other == this)
        return;
    amount = other.amount;
    traderRange = other.traderRange;
    hedge = other.hedge;
    BS = other.BS;
    eventCount = other.eventCount;
    accounts_.clear();
    // Rebuilt through setAinfo, so an empty id raises and a repeated id keeps its last values.
    for (const TaccountDetailRecord& a : other.accounts_)
        setAinfo(a.acctID, a.enabled, a.amount);
}

bool TtradingAction::SameSettings(const TtradingAction& other) const {
    const auto same = [](const TaccountDetailRecord& a, const TaccountDetailRecord& b) {
        return a.acctID == b.acctID && a.enabled == b.enabled && a.amount == b.amount;
    };
    // Lists of different lengths differ, and order matters: the same accounts in another order are
    // not the same settings.
    return amount == other.amount && traderRange == other.traderRange && hedge == other.hedge &&
           BS == other.BS && eventCount == other.eventCount &&
           std::equal(accounts_.begin(), accounts_.end(), other.accounts_.begin(), other.accounts_.end(),
                      same);
}

void TtradingAction::CopyTo(TtradingAction& target) {
    // Only this action, the source, is locked; the target is written without its lock.
    std::lock_guard g(lock_);
    target.Assign(*this);
}

void TtradingAction::CopyFrom(const TtradingAction& source) {
    std::lock_guard g(lock_);
    Assign(source);
}

void TtradingAction::SaveToXML(pugi::xml_node& node) const {
    pugi::xml_node element = node.append_child("TradingAction");
    SetAttr(element, "amount", FloatToStr(amount));
    SetAttr(element, "traderRange", std::to_string(traderRange));
    SetAttr(element, "hedge", hedge ? "1" : "0");
    SetAttr(element, "BS", BS);
    SetAttr(element, "eventCount", std::to_string(eventCount));
    pugi::xml_node list = element.append_child("aList");
    for (const TaccountDetailRecord& a : accounts_) {
        pugi::xml_node item = list.append_child("aItem");
        SetAttr(item, "acctID", a.acctID);
        SetAttr(item, "enabled", a.enabled ? "1" : "0");
        SetAttr(item, "amount", FloatToStr(a.amount));
    }
}

void TtradingAction::LoadFromXML(const pugi::xml_node& node) {
    const pugi::xml_node element = node.child("TradingAction");
    std::string text;
    // Without the element or its amount, returns before changing anything.
    if (!element || !OptionalAttr(element, "amount", text))
        return;
    amount = StrToFloatAnySep(text);
    // The integer is read only after its presence is checked, so a missing attribute gives 0 and a
    // bad number raises.
    traderRange = OptionalAttr(element, "traderRange", text) ? RequiredIntAttr(element, "traderRange") : 0;
    hedge = OptionalAttr(element, "hedge", text) && BoolFromText(text);
    BS = OptionalAttr(element, "BS", text) ? text : "B";
    // A missing count gives 1, a single confirming event.
    eventCount = OptionalAttr(element, "eventCount", text) ? RequiredIntAttr(element, "eventCount") : 1;
    accounts_.clear();
    for (pugi::xml_node list : element.children("aList"))
        for (pugi::xml_node item : list.children()) {
            if (item.type() != pugi::node_element)
                continue;
            setAinfo(RequiredAttr(item, "acctID"), BoolFromText(RequiredAttr(item, "enabled")),
                     StrToFloatAnySep(RequiredAttr(item, "amount")));
        }
}

void TtradingAction::setAinfo(const std::string& acctID, bool enabled, double amountValue) {
    if (acctID.empty())
        throw std::logic_error("Bad acctID in TtradingAction.setAinfo");
    // An existing account is updated in place and keeps its position in the list.
    for (TaccountDetailRecord& a : accounts_)
        if (a.acctID == acctID) {
            a.enabled = enabled;
            a.amount = amountValue;
            return;
        }
    accounts_.push_back({acctID, enabled, amountValue});
}

// The pointer points into the list and holds only until the accounts change.
const TaccountDetailRecord* TtradingAction::FindAccount(const std::string& acctID) const {
    for (const TaccountDetailRecord& a : accounts_)
        if (a.acctID == acctID)
            return &a;
    return nullptr;
}

} // namespace korvane

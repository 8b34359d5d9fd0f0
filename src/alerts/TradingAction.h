#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// One account's choice in a trading output's action.
struct TaccountDetailRecord {
    std::string acctID;
    bool enabled = false;
    double amount = 0.0;
};

// What a trading output does when it trades: the side of the market order, hedge, trader range,
// how many consecutive events confirm a trade, and the per-account choice of the parameters
// dialog. Main thread; CopyTo and CopyFrom lock this action while they copy.
class TtradingAction {
public:
    TtradingAction() = default;
    TtradingAction(const TtradingAction&) = delete;
    TtradingAction& operator=(const TtradingAction&) = delete;

    // Copies the settings and the accounts; takes no lock.
    void Assign(const TtradingAction& other);
    void CopyTo(TtradingAction& target);
    void CopyFrom(const TtradingAction& source);
    // The settings and the accounts are equal (amounts exactly); takes no lock.
    bool SameSettings(const TtradingAction& other) const;

    // Appends node/"TradingAction" with its "aList".
    void SaveToXML(pugi::xml_node& node) const;
    // Reads node/"TradingAction"; without the element or its "amount" the action stays as it
    // was. Raises for a bad number.
    void LoadFromXML(const pugi::xml_node& node);

    void ClearAccounts() { accounts_.clear(); }
    int AccountCount() const { return static_cast<int>(accounts_.size()); }
    const std::vector<TaccountDetailRecord>& Accounts() const { return accounts_; }
    void SetAccounts(std::vector<TaccountDetailRecord> accounts) { accounts_ = std::move(accounts); }
    // Updates the entry of that account or appends one; an empty acctID raises
    // std::logic_error "Bad acctID in TtradingAction.setAinfo".
    void setAinfo(const std::string& acctID, bool enabled, double amount);
    const TaccountDetailRecord* FindAccount(const std::string& acctID) const;

    std::string BS = "B"; // "S" sells, anything else buys
    double amount = 1.0;
    int32_t traderRange = 0;
    bool hedge = false;
    int32_t eventCount = 1; // consecutive events that confirm a trade

private:
    mutable std::mutex lock_;
    std::vector<TaccountDetailRecord> accounts_;
};

} // namespace korvane

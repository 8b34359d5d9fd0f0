#pragma once
#include "core/EventWaiterList.h"
#include "core/XMLValidator.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// One trading account as the server sends it, with the values derived from its open positions
// and the server settings, and the selection mark, "TR" and "Group" the trader keeps for it on
// this computer (the account groups store). Owned by the account container; main thread. The
// server's attributes keep their element names.
class TAccountModel {
public:
    TAccountModel();
    TAccountModel(const TAccountModel&) = delete;
    TAccountModel& operator=(const TAccountModel&) = delete;

    // Binds the attributes of an "account" element (throws std::runtime_error "Not find <name>
    // attribute" or std::invalid_argument for a bad integer, leaving the fields bound so far),
    // then reads TR, Group and the mark from the groups store and the "ACCOUNT_RATIO" setting.
    void LoadFromXML(const pugi::xml_node& node);
    // Copies everything but the status, owner_id and type (the mark through SetSelected).
    void Assign(const TAccountModel& other);
    void Clear();
    bool Selected() const { return selected_; }
    void SetSelected(bool selected); // then SaveTRGroup
    void SaveTRGroup() const;

    std::string acct_id;
    std::string balance;
    std::string owner_name;
    std::string used_mrgn;
    std::string sum_fine;
    std::string mrgncall_flg;
    std::string TR = "1";
    std::string Group = "1";
    std::string acct_n; // the number the trader sees
    std::string base_currency;
    std::string status = "0";
    std::string owner_id = "0";
    // -3..-1 margin call levels 3..1; 1 margin call; 2 equity call; 3 short margin; 0 none.
    int32_t StatusCode = 0;
    bool HedgingAllowed = true;
    bool CloseAnyPositionAllowed = true;
    double BalanceValue = 0;
    double UsedMarginValue = 0;
    double NetPLTotal = 0;
    double InterestTotal = 0;
    double CommissionTotal = 0; // negative: commission values are costs
    double Equity = 0;          // balance + gross P/L of the open positions
    double UsableBase = 0;
    double UsableMargin = 0;
    std::string NetPLText;
    std::string CommissionText;
    std::string EquityText;
    std::string UsableMarginText;
    std::string LotsText;
    std::string InterestText;
    std::string trader_name;
    int32_t type = 0; // 3 and 4 are never listed, 0 only for other market makers
    double LotsTotal = 0;
    double Ratio = 1.0; // "ACCOUNT_RATIO": multiplies lot sizes and margins

private:
    TXMLValidatorList binding_;
    bool selected_ = true;
};

// The trader's accounts in document order. One global instance; main thread only. A load does
// not notify: the message batch handling calls NotifyChanged(0) after each batch, grids and
// dialogs NotifyChanged(0xFFFF) after they change a model. The error flag tells the snapshot
// receiver that an account failed to load.
class TAccountContainer {
public:
    void Clear(); // also resets the loaded and error flags
    int Count() const { return static_cast<int>(items_.size()); }
    TAccountModel& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    TAccountModel* FindAccountById(const std::string& acctId) const; // the last with that id
    bool Contains(const TAccountModel* account) const;
    bool HasAccount(const std::string& acctId) const { return FindAccountById(acctId) != nullptr; }

    // Replaces all accounts with the "account" children of an "accounts" element, selects them
    // all when none is selected (none in dealer mode), sets AccountsCurrency and recalculates.
    void OpenFromXML(const pugi::xml_node& accounts);
    // Reads one account and lists it unless its type hides it; null when hidden. A binding
    // failure sets the error flag and is reported; the partly read account is still kept.
    TAccountModel* LoadAccount(const pugi::xml_node& node);
    // Derives equity, margins, totals and rights from the open positions and the settings.
    // An account whose balance or used margin is not a number is logged and left as it was.
    void Recalculate();
    void UpdateDefaultCurrency();
    void NotifyChanged(int32_t eventCode); // listeners, then the change handler
    void RefreshChartViews();

    bool Loaded() const { return loaded_; }
    bool ErrorFlag() const { return errorFlag_; }
    TEventWaiterList& Waiters() { return waiters_; }
    // Optional; the program's windows listen through Waiters().
    std::function<void()> ChangeHandler;

    // Grows when an account is loaded, with Clear and with MarkChanged: the trade valuation
    // reads an account's id, number, base currency and ratio again only then.
    uint64_t ChangeCount() const { return changes_; }
    // Called by whatever changes one of those fields of a listed account.
    void MarkChanged() { ++changes_; }

private:
    void RecalculateAccount(TAccountModel& account);

    std::vector<std::unique_ptr<TAccountModel>> items_;
    uint64_t changes_ = 0;
    bool loaded_ = false;
    bool errorFlag_ = false;
    TEventWaiterList waiters_;
};

// The global instance lives from its first use to the end of the process; the start-up step
// CreateAccountContainer makes that first use happen in start-up order, before anything asks for it.
TAccountContainer& AccountContainer();
void CreateAccountContainer();

// The base currency shared by all accounts, else the "DEFAULT_CURRENCY" setting; empty until
// the first load. Main thread.
std::string& AccountsCurrency();

} // namespace korvane

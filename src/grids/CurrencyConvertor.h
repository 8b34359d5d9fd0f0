#pragma once
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TAccountContainer;
class TAccountModel;

// The money values of one accounts-grid row in the row's display currency.
struct TAccountMoney {
    double Balance = 0;
    double Equity = 0;
    double UsedMargin = 0;
    double UsableMargin = 0;
    double NetPL = 0;
    double Commission = 0;
    double Interest = 0;
};

// Factor from one currency into another for an account's "ACCOUNT_PL_CONVERSION_RATE" value;
// 0 when no rate is known.
using TCrossRate = std::function<double(const std::string& from, const std::string& to, int conversionSetting)>;

// One row of the accounts grid: an account (borrowed from the account container) or the totals
// of all accounts, with the currency its money is shown in and the values converted into it.
// Main thread.
class TCurrencyConvertor {
public:
    explicit TCurrencyConvertor(TAccountModel* account);
    static std::unique_ptr<TCurrencyConvertor> MakeTotal();

    bool IsTotal() const { return account_ == nullptr; }
    TAccountModel* Account() const { return account_; }
    // Empty: the account's own currency (for the total row, the totals' currency).
    const std::string& ConvertCur() const { return convertCur_; }
    // The currency the converted values are in.
    const std::string& DisplayCurrency() const { return displayCurrency_; }
    const TAccountMoney& Money() const { return money_; }
    // Money as shown: the display currency's decimals.
    std::string MoneyText(double TAccountMoney::*field) const;
    // Lots of the open trades and the default trader amount (the sums on the total row).
    double Lots() const { return lots_; }
    double TRValue() const { return tr_; }
    std::string TRText() const;
    // The account's key in the saved form: its "acct_id", or "total".
    const std::string& SavedId() const { return id_; }
    // True while `accounts` still holds this row's account (the same object with the same id: a
    // reloaded container may put a new account where a freed one was).
    bool ShowsAccountOf(const TAccountContainer& accounts) const;

    // Recomputes the converted values from the account; the total row keeps its sums.
    void Recalculate(const TCrossRate& rate);

private:
    friend class TCurrencyConvertorList;
    TAccountModel* account_;
    std::string id_;
    std::string convertCur_;
    std::string displayCurrency_;
    std::string totalCurrency_; // the total row's currency of its sums
    TAccountMoney money_;
    TAccountMoney totals_; // the total row's sums in totalCurrency_
    double lots_ = 0;
    double tr_ = 0;
};

// The rows of the accounts grid: the total row first, then one row per account in the order the
// accounts were first seen. Follows the account container at each Sync and keeps every row's
// conversion currency, also for accounts not listed yet (the saved "CurConvertList"). The
// totals are computed once per Sync and per conversion change, not when a cell is painted.
// Main thread.
class TCurrencyConvertorList {
public:
    TCurrencyConvertorList();

    int Count() const { return static_cast<int>(rows_.size()); }
    TCurrencyConvertor& Items(int index) const { return *rows_.at(static_cast<size_t>(index)); }
    // True when a row shows that account object with its current id.
    bool Contains(const TAccountModel* account) const;
    void AddAccount(TAccountModel* account);
    // Adds rows for new accounts, drops those of vanished ones (setting Changed), recalculates
    // every row and the totals. `fallbackCurrency` is the totals' currency when none is chosen.
    void Sync(const TAccountContainer& accounts, const std::string& fallbackCurrency);
    // Converts the row's money into `currency` (empty: back to its own); recalculates.
    void SetConvertCur(TCurrencyConvertor& row, const std::string& currency);

    // Rows of vanished accounts were dropped since the flag was last cleared.
    bool Changed = false;
    // Defaults to the dealing rates' cross rate.
    TCrossRate CrossRate;

    // "CurConvertList" with one "Account" (id, ConvertCur) per row, the total row first.
    void SaveToXML(pugi::xml_node parent) const;
    void LoadFromXML(pugi::xml_node element);

private:
    void RecalculateAll();
    void ComputeTotals();

    std::vector<std::unique_ptr<TCurrencyConvertor>> rows_;
    std::map<std::string, std::string> saved_; // id -> currency
    std::string fallbackCurrency_;
};

} // namespace korvane

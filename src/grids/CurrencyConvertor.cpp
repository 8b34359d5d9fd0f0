/*
 * Keeps the money rows of the currency convertor grid, one per account plus a leading total row,
 * each of which can be converted into a chosen currency. Sync drops rows whose account object
 * vanished or changed id, adds rows for new accounts with any saved currency choice, and
 * recalculates. RecalculateAll works out the account rows first, then sums every account into the
 * total row's currency, then lets the total row show those sums. The currency choices in saved_
 * are kept per id, survive rows leaving, and are written to and read from XML.
 */
#include "grids/CurrencyConvertor.h"

#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <algorithm>

namespace korvane {

namespace {

// The seven money fields that conversion multiplies and totals add up; a field left out of this
// list is neither converted nor totalled.
constexpr double TAccountMoney::*MoneyFields[] = {
    &TAccountMoney::Balance, &TAccountMoney::Equity,     &TAccountMoney::UsedMargin, &TAccountMoney::UsableMargin,
    &TAccountMoney::NetPL,   &TAccountMoney::Commission, &TAccountMoney::Interest};

TAccountMoney MoneyOf(const TAccountModel& account) {
    TAccountMoney m;
    m.Balance = account.BalanceValue;
    m.Equity = account.Equity;
    m.UsedMargin = account.UsedMarginValue;
    m.UsableMargin = account.UsableMargin;
    m.NetPL = account.NetPLTotal;
    m.Commission = account.CommissionTotal;
    m.Interest = account.InterestTotal;
    return m;
}

// A TR that is not a number counts as 0.
double TRNumber(const std::string& text) {
    double value = 0;
    return TryParseFloat(text, value) ? value : 0;
}

int ConversionSetting(const TAccountModel& account) {
    // The account's setting, passed on to the cross-rate lookup; 0 is the default given to the
    // settings call.
    return SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", account.acct_id, 0);
}

} // namespace

TCurrencyConvertor::TCurrencyConvertor(TAccountModel* account)
    : account_(account), id_(account ? account->acct_id : "total") {}

bool TCurrencyConvertor::ShowsAccountOf(const TAccountContainer& accounts) const {
    // A row stays only while its account pointer is still in the container and still carries the
    // id it was created with, so a reused address holding another account drops the row.
    return account_ && accounts.Contains(account_) && account_->acct_id == id_;
}

std::unique_ptr<TCurrencyConvertor> TCurrencyConvertor::MakeTotal() {
    return std::make_unique<TCurrencyConvertor>(nullptr);
}

std::string TCurrencyConvertor::MoneyText(double TAccountMoney::*field) const {
    return FormatCurrencyAmount(displayCurrency_, money_.*field);
}

std::string TCurrencyConvertor::TRText() const {
    // Account rows show their TR text unchanged; the total row formats the summed number.
    return account_ ? account_->TR : FormatAmountShort(tr_);
}

void TCurrencyConvertor::Recalculate(const TCrossRate& rate) {
    if (!account_) {
        // The total row only copies what ComputeTotals prepared, so ComputeTotals must run first.
        displayCurrency_ = totalCurrency_;
        money_ = totals_;
        return;
    }
    lots_ = account_->LotsTotal;
    tr_ = TRNumber(account_->TR);
    money_ = MoneyOf(*account_);
    displayCurrency_ = convertCur_.empty() ? account_->base_currency : convertCur_;
    if (convertCur_.empty())
        return;
    // No known rate shows 0 rather than unconverted figures under another currency's name.
    const double factor = rate ? rate(account_->base_currency, convertCur_, ConversionSetting(*account_)) : 0;
    for (double TAccountMoney::*field : MoneyFields)
        money_.*field *= factor;
}

TCurrencyConvertorList::TCurrencyConvertorList() {
    rows_.push_back(TCurrencyConvertor::MakeTotal());
    // The default cross rate comes from the dealing rates; CrossRate can be replaced.
    CrossRate = [](const std::string& from, const std::string& to, int setting) {
        return DealingRatesContainer().GetCrossRate(from, to, setting, 1);
    };
}

bool TCurrencyConvertorList::Contains(const TAccountModel* account) const {
    return std::any_of(rows_.begin(), rows_.end(), [account](const auto& row) {
        // Matches on both the address and the row's saved id, the same test ShowsAccountOf makes,
        // so a reused address under a new id counts as absent.
        return row->Account() == account && row->SavedId() == account->acct_id;
    });
}

void TCurrencyConvertorList::AddAccount(TAccountModel* account) {
    auto row = std::make_unique<TCurrencyConvertor>(account);
    // A currency chosen for this id earlier, or loaded from XML, comes back when the account
    // reappears.
    if (const auto it = saved_.find(account->acct_id); it != saved_.end())
        row->convertCur_ = it->second;
    rows_.push_back(std::move(row));
}

void TCurrencyConvertorList::Sync(const TAccountContainer& accounts, const std::string& fallbackCurrency) {
    fallbackCurrency_ = fallbackCurrency;
    // Rows of vanished accounts go first: a new account may sit where a freed one was.
    const auto gone = std::remove_if(rows_.begin() + 1, rows_.end(),
                                     [&](const auto& row) { return !row->ShowsAccountOf(accounts); });
    if (gone != rows_.end()) {
        rows_.erase(gone, rows_.end());
        // Changed is set only when rows were dropped; adding rows leaves it as it was.
        Changed = true;
    }
    for (int i = 0; i < accounts.Count(); ++i)
        if (!Contains(&accounts.Items(i)))
            AddAccount(&accounts.Items(i));
    RecalculateAll();
}

void TCurrencyConvertorList::SetConvertCur(TCurrencyConvertor& row, const std::string& currency) {
    row.convertCur_ = currency;
    // An empty currency removes the saved choice, so the row falls back to its account's base
    // currency, or to the fallback currency for the total row.
    if (currency.empty())
        saved_.erase(row.SavedId());
    else
        saved_[row.SavedId()] = currency;
    RecalculateAll();
}

void TCurrencyConvertorList::RecalculateAll() {
    for (size_t i = 1; i < rows_.size(); ++i)
        rows_[i]->Recalculate(CrossRate);
    ComputeTotals();
    rows_.front()->Recalculate(CrossRate);
}

void TCurrencyConvertorList::ComputeTotals() {
    TCurrencyConvertor& total = *rows_.front();
    // The total row uses its chosen currency, else the fallback passed to Sync.
    total.totalCurrency_ = total.convertCur_.empty() ? fallbackCurrency_ : total.convertCur_;
    total.totals_ = {};
    total.lots_ = total.tr_ = 0;
    // Every account counts, marked or not.
    for (size_t i = 1; i < rows_.size(); ++i) {
        const TAccountModel& account = *rows_[i]->Account();
        // Accounts already in the total currency, or any account when CrossRate is unset, count at
        // factor 1; e.g. 500 at a rate of 1.1 adds 550 to the total.
        const double factor = account.base_currency == total.totalCurrency_ || !CrossRate
                                  ? 1.0
                                  : CrossRate(account.base_currency, total.totalCurrency_, ConversionSetting(account));
        const TAccountMoney money = MoneyOf(account);
        for (double TAccountMoney::*field : MoneyFields)
            total.totals_.*field += money.*field * factor;
        total.lots_ += account.LotsTotal;
        // TR text that does not parse adds 0.
        total.tr_ += TRNumber(account.TR);
    }
}

void TCurrencyConvertorList::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node list = parent.append_child("CurConvertList");
    for (const auto& row : rows_) {
        pugi::xml_node account = list.append_child("Account");
        // Every row is written, including the total row and rows with an empty ConvertCur.
        account.append_attribute("id") = row->SavedId().c_str();
        account.append_attribute("ConvertCur") = row->ConvertCur().c_str();
    }
}

void TCurrencyConvertorList::LoadFromXML(pugi::xml_node element) {
    // Any other element is ignored and leaves the saved choices unchanged.
    if (std::string(element.name()) != "CurConvertList")
        return;
    for (pugi::xml_node account : element.children("Account")) {
        const std::string currency = account.attribute("ConvertCur").value();
        // Loaded entries merge into saved_: an empty currency deletes that id's choice, others
        // overwrite it, and ids absent from the XML keep theirs.
        if (currency.empty())
            saved_.erase(account.attribute("id").value());
        else
            saved_[account.attribute("id").value()] = currency;
    }
    // Each row takes the merged choice, or none, before everything is recalculated.
    for (const auto& row : rows_) {
        const auto it = saved_.find(row->SavedId());
        row->convertCur_ = it == saved_.end() ? std::string() : it->second;
    }
    RecalculateAll();
}

} // namespace korvane

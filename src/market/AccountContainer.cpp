#include "market/AccountContainer.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "market/AccountChartViews.h"
#include "market/AccountTRGroupContainer.h"
#include "market/MarketErrors.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"

#include <cstring>
#include <stdexcept>

namespace korvane {

namespace {

std::string MoneyText(double value) {
    return FormatFixed(value, 12, 2);
}

// The last "1"-scope setting decides, then the account's own one; unchanged when neither exists.
void ApplyRight(const char* name, const std::string& acctId, bool& right) {
    TSettingsContainer& settings = SettingsContainer();
    if (const TSetting* general = settings.FindByNameAndType(name, "1"))
        right = general->Value != "0";
    if (const TSetting* own = settings.FindScoped(name, acctId, "0"))
        right = own->Value != "0";
}

} // namespace

TAccountModel::TAccountModel() {
    TXMLStrValidator::Create(binding_, &acct_id, "acct_id");
    TXMLStrValidator::Create(binding_, &balance, "balance");
    TXMLStrValidator::Create(binding_, &owner_name, "owner_name");
    TXMLStrValidator::Create(binding_, &used_mrgn, "used_mrgn");
    TXMLStrValidator::Create(binding_, &acct_n, "acct_n");
    TXMLStrValidator::Create(binding_, &base_currency, "base_currency");
    TXMLStrValidator::CreateOptional(binding_, "0", &status, "status");
    TXMLStrValidator::CreateOptional(binding_, "0", &owner_id, "owner_id");
    TXMLIntValidator::CreateOptional(binding_, 0, &StatusCode, "status");
    TXMLStrValidator::Create(binding_, &trader_name, "trader_name");
    TXMLIntValidator::CreateOptional(binding_, 0, &type, "type");
}

void TAccountModel::LoadFromXML(const pugi::xml_node& node) {
    binding_.Apply(node);
    if (TAccountTRGroupContainer* store = AccountTRGroupContainer()) {
        TR = store->GetTR(acct_id);
        Group = store->GetGroup(acct_id);
        selected_ = store->GetChecked(acct_id);
    }
    if (const TSetting* ratio = SettingsContainer().FindScoped("ACCOUNT_RATIO", acct_id, "0"))
        Ratio = StrToFloatAnySep(ratio->Value);
}

void TAccountModel::Assign(const TAccountModel& other) {
    acct_id = other.acct_id;
    balance = other.balance;
    owner_name = other.owner_name;
    trader_name = other.trader_name;
    used_mrgn = other.used_mrgn;
    sum_fine = other.sum_fine;
    mrgncall_flg = other.mrgncall_flg;
    TR = other.TR;
    Group = other.Group;
    acct_n = other.acct_n;
    base_currency = other.base_currency;
    HedgingAllowed = other.HedgingAllowed;
    CloseAnyPositionAllowed = other.CloseAnyPositionAllowed;
    BalanceValue = other.BalanceValue;
    UsedMarginValue = other.UsedMarginValue;
    NetPLTotal = other.NetPLTotal;
    InterestTotal = other.InterestTotal;
    CommissionTotal = other.CommissionTotal;
    Equity = other.Equity;
    UsableBase = other.UsableBase;
    UsableMargin = other.UsableMargin;
    NetPLText = other.NetPLText;
    CommissionText = other.CommissionText;
    EquityText = other.EquityText;
    UsableMarginText = other.UsableMarginText;
    LotsText = other.LotsText;
    InterestText = other.InterestText;
    LotsTotal = other.LotsTotal;
    SetSelected(other.selected_);
    Ratio = other.Ratio;
}

void TAccountModel::Clear() {
    for (std::string* text : {&acct_id, &balance, &owner_name, &used_mrgn, &sum_fine, &mrgncall_flg, &TR,
                              &Group, &acct_n, &base_currency})
        text->clear();
    HedgingAllowed = false;
    CloseAnyPositionAllowed = false;
    BalanceValue = UsedMarginValue = NetPLTotal = InterestTotal = CommissionTotal = 0;
    Equity = UsableBase = UsableMargin = 0;
    NetPLText.clear();
    CommissionText.clear();
    EquityText.clear();
    UsableMarginText = LotsText = InterestText = "0";
    LotsTotal = 0;
    SetSelected(false);
}

void TAccountModel::SetSelected(bool selected) {
    selected_ = selected;
    SaveTRGroup();
}

void TAccountModel::SaveTRGroup() const {
    if (TAccountTRGroupContainer* store = AccountTRGroupContainer())
        store->Save(acct_id, TR, selected_, Group);
}

void TAccountContainer::Clear() {
    ++changes_;
    items_.clear();
    loaded_ = false;
    errorFlag_ = false;
}

TAccountModel* TAccountContainer::FindAccountById(const std::string& acctId) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->acct_id == acctId)
            return it->get();
    return nullptr;
}

bool TAccountContainer::Contains(const TAccountModel* account) const {
    for (const auto& item : items_)
        if (item.get() == account)
            return true;
    return false;
}

void TAccountContainer::OpenFromXML(const pugi::xml_node& accounts) {
    Clear();
    for (pugi::xml_node child : accounts.children("account"))
        LoadAccount(child);
    bool anySelected = false;
    for (const auto& account : items_)
        anySelected = anySelected || account->Selected();
    if (!anySelected)
        for (const auto& account : items_)
            account->SetSelected(true);
    UpdateDefaultCurrency();
    Recalculate();
    if (DealerMode)
        for (const auto& account : items_)
            account->SetSelected(false);
    if (ChangeHandler)
        ChangeHandler();
    if (!errorFlag_)
        loaded_ = true;
}

TAccountModel* TAccountContainer::LoadAccount(const pugi::xml_node& node) {
    ++changes_;
    auto account = std::make_unique<TAccountModel>();
    try {
        account->LoadFromXML(node);
    } catch (const std::exception& e) {
        errorFlag_ = true;
        ReportContainerError(std::string("Account container error: ") + e.what());
    }
    if (account->type == 3 || account->type == 4)
        return nullptr;
    if (account->type == 0 && UsersContainer().Count() > 0 &&
        account->owner_id == UsersContainer().Items(0).market_maker_id)
        return nullptr;
    items_.push_back(std::move(account));
    return items_.back().get();
}

void TAccountContainer::Recalculate() {
    for (const auto& account : items_) {
        try {
            RecalculateAccount(*account);
        } catch (const std::invalid_argument& e) {
            WriteLog("Account " + account->acct_id + " not recalculated: " + e.what(),
                     LogName::ClientInternalError, LogLevel::Always, Now());
        }
    }
}

void TAccountContainer::RecalculateAccount(TAccountModel& account) {
    const double usedMargin = StrToFloatAnySep(account.used_mrgn);
    const double balanceValue = StrToFloatAnySep(account.balance);
    account.UsedMarginValue = usedMargin;
    account.BalanceValue = balanceValue;
    account.LotsTotal = account.NetPLTotal = account.InterestTotal = account.CommissionTotal = 0;
    if (const TTradeSums::TSums* trades = OpenPositionContainer().Sums().OfAccount(account.acct_id)) {
        account.LotsTotal = trades->Lots.Value();
        account.NetPLTotal = trades->Net.Value();
        account.InterestTotal = trades->Interest.Value();
        account.CommissionTotal = trades->Commission.Value();
    }
    account.NetPLText = MoneyText(account.NetPLTotal);
    account.CommissionText = MoneyText(account.CommissionTotal);
    account.InterestText = MoneyText(account.InterestTotal);
    account.LotsText = FormatAmountShort(account.LotsTotal);
    account.Equity =
        account.BalanceValue + account.NetPLTotal - account.CommissionTotal - account.InterestTotal;
    account.EquityText = MoneyText(account.Equity);
    const bool balanceCaps =
        SettingsContainer().GetIntValue("ACCOUNT_USABLE_MARGIN_CALC", account.acct_id, 0) != 0;
    account.UsableBase = balanceCaps ? std::min(account.BalanceValue, account.Equity) : account.Equity;
    account.UsableMargin = account.UsableBase - account.UsedMarginValue;
    account.UsableMarginText = MoneyText(account.UsableMargin);
    ApplyRight("ACCOUNT_HEDGING", account.acct_id, account.HedgingAllowed);
    ApplyRight("ACCOUNT_CLOSE_ANY_POSITION", account.acct_id, account.CloseAnyPositionAllowed);
}

void TAccountContainer::UpdateDefaultCurrency() {
    if (items_.empty())
        return;
    const std::string first = items_.front()->base_currency;
    bool same = true;
    for (const auto& account : items_)
        same = same && account->base_currency == first;
    TSetting& fallback = SettingsContainer().GetSetting("DEFAULT_CURRENCY");
    if (fallback.Value.empty() && same)
        fallback.Value = first;
    AccountsCurrency() = same ? first : fallback.Value;
}

void TAccountContainer::NotifyChanged(int32_t eventCode) {
    waiters_.NotifyAll(this, eventCode);
    if (ChangeHandler)
        ChangeHandler();
}

void TAccountContainer::RefreshChartViews() {
    if (IAccountChartViews* charts = Seam<IAccountChartViews>())
        charts->RefreshAccountViews();
}

TAccountContainer& AccountContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TAccountContainer* container = new TAccountContainer;
    return *container;
}

void CreateAccountContainer() {
    AccountContainer();
}

std::string& AccountsCurrency() {
    static std::string currency;
    return currency;
}

} // namespace korvane

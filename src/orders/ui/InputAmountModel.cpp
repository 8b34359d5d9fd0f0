#include "orders/ui/InputAmountModel.h"

#include "core/FloatText.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/RateFormat.h"
#include "platform/TextCase.h"
#include "settings/ProgramOptions.h"

#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

using Holder = TAccountAmountHolder;

std::string NoText(const Holder&) {
    return {};
}
std::string AccountNumber(const Holder& h) {
    return h.account ? h.account->acct_n : std::string();
}
double Equity(const Holder& h) {
    return h.account ? h.account->Equity : 0;
}

// By column index (TInputAmountModel::Column); the two check marks show as decorations.
const TGridColumn<Holder> Columns[] = {
    {"", NoText, [](const Holder& x, const Holder& y) { return CompareNumbers(x.checked, y.checked); }},
    {"Hedge", NoText, [](const Holder& x, const Holder& y) { return CompareNumbers(x.hedge, y.hedge); }},
    {"AcctN", AccountNumber,
     [](const Holder& x, const Holder& y) { return CompareText(AccountNumber(x), AccountNumber(y)); }},
    {"Amount", [](const Holder& h) { return FormatAmountShort(h.amount); },
     [](const Holder& x, const Holder& y) { return CompareNumbers(x.amount, y.amount); }},
    {"Equity",
     [](const Holder& h) {
         return h.account ? FormatCurrencyAmount(h.account->base_currency, h.account->Equity) : std::string();
     },
     [](const Holder& x, const Holder& y) { return CompareNumbers(Equity(x), Equity(y)); }},
};
static_assert(std::size(Columns) == TInputAmountModel::ColEquity + 1);

bool IsColumn(int column) {
    return column >= 0 && column < static_cast<int>(std::size(Columns));
}

} // namespace

TInputAmountModel::TInputAmountModel(QObject* parent) : TGridModel(parent) {
    SetColumns(FieldNames(Columns));
    SetColumnCaptions(FieldNames(Columns));
}

TInputAmountModel::~TInputAmountModel() {
    if (listening_)
        AccountContainer().Waiters().RemoveWaiter(this);
}

void TInputAmountModel::RegisterAccountsListener() {
    if (listening_)
        return;
    AccountContainer().Waiters().AddWaiter(this);
    listening_ = true;
}

void TInputAmountModel::Notify(void* /*sender*/, int32_t /*eventCode*/) {
    if (pamMode_)
        AllocatePAM(pamTotal_);
}

void TInputAmountModel::Reload() {
    auto& holders = AccountAmountHolders();
    holders.clear();
    minLotDecimals_ = 100;
    const auto& accounts = AccountContainer();
    const bool hedgeOption = ProgramOptions() && ProgramOptions()->GetBoolDef("HedgeCheckmarked", false);
    for (int i = 0; i < accounts.Count(); ++i) {
        TAccountModel& account = accounts.Items(i);
        auto holder = std::make_unique<TAccountAmountHolder>();
        holder->account = &account;
        if (DealerMode) {
            if (!account.Selected())
                continue;
            holder->checked = true;
        } else {
            holder->checked = account.Selected();
            minLotDecimals_ = std::min(minLotDecimals_, AccountMinLotSize(account));
            holder->hedge = holder->checked && account.HedgingAllowed && (forceHedge_ || hedgeOption);
        }
        holder->amount = DefaultTraderAmount(account);
        holders.push_back(std::move(holder));
    }
    ResetRows(static_cast<int>(holders.size()));
    if (SortColumn() >= 0)
        SortRows(SortColumn(), SortOrder());
    RecalcTotals();
}

void TInputAmountModel::RecalcTotals() {
    totalAmount_ = 0;
    weightedAmount_ = 0;
    checkedCount_ = 0;
    for (int row = 0; row < RowCount(); ++row) {
        const TAccountAmountHolder& holder = RowHolder(row);
        if (!holder.checked)
            continue;
        ++checkedCount_;
        totalAmount_ += holder.amount;
        weightedAmount_ += holder.amount * (holder.account ? holder.account->Ratio : 1.0);
    }
    if (OnTotalsChanged)
        OnTotalsChanged();
}

TAccountAmountHolder& TInputAmountModel::GetHolder(int index) const {
    auto& holders = AccountAmountHolders();
    if (index < 0 || static_cast<size_t>(index) >= holders.size())
        throw std::out_of_range("Account selection frame. Holder index out of bounds");
    return *holders[static_cast<size_t>(index)];
}

TAccountAmountHolder& TInputAmountModel::RowHolder(int row) const {
    return GetHolder(SourceRow(row));
}

TAccountAmountHolder* TInputAmountModel::FindHolder(const std::string& acctId) const {
    for (auto& holder : AccountAmountHolders())
        if (holder->account && holder->account->acct_id == acctId)
            return holder.get();
    return nullptr;
}

std::vector<TAccountAmountHolder*> TInputAmountModel::CheckedHolders() const {
    std::vector<TAccountAmountHolder*> result;
    for (int row = 0; row < RowCount(); ++row)
        if (RowHolder(row).checked)
            result.push_back(&RowHolder(row));
    return result;
}

int TInputAmountModel::CheckedCount() const {
    return static_cast<int>(CheckedHolders().size());
}

double TInputAmountModel::MaxCheckedAmount() const {
    double result = 0;
    for (const auto* holder : CheckedHolders())
        result = std::max(result, holder->amount);
    return result;
}

void TInputAmountModel::SetAllAmounts(double amount) {
    for (auto& holder : AccountAmountHolders())
        holder->amount = amount;
    Repaint();
}

void TInputAmountModel::ResetDefaultAmounts() {
    for (auto& holder : AccountAmountHolders())
        if (holder->account)
            holder->amount = DefaultTraderAmount(*holder->account);
    Repaint();
    RecalcTotals();
}

void TInputAmountModel::SetAccountChecked(const std::string& acctId, bool checked) {
    if (auto* holder = FindHolder(acctId)) {
        holder->checked = checked;
        Repaint();
    }
}

void TInputAmountModel::SetAccountAmount(const std::string& acctId, double amount) {
    if (auto* holder = FindHolder(acctId)) {
        holder->amount = amount;
        Repaint();
    }
}

bool TInputAmountModel::SetRowChecked(int row, bool checked) {
    TAccountAmountHolder& holder = RowHolder(row);
    if (holder.checked == checked)
        return true;
    if (!checked && CheckedCount() <= 1)
        return false;
    holder.checked = checked;
    if (pamMode_)
        AllocatePAM(pamTotal_);
    Repaint();
    RecalcTotals();
    return true;
}

bool TInputAmountModel::SetRowAmountText(int row, const std::string& text) {
    TAccountAmountHolder& holder = RowHolder(row);
    double amount = 0;
    const bool valid =
        ReadAmount(text, amount) && (!holder.account || AmountFitsMinLotSize(*holder.account, amount));
    if (valid) {
        holder.amount = amount;
        Repaint();
    }
    RecalcTotals();
    return valid;
}

void TInputAmountModel::ToggleRowHedge(int row) {
    TAccountAmountHolder& holder = RowHolder(row);
    holder.hedge = !holder.hedge;
    Repaint();
}

void TInputAmountModel::SelectAll() {
    for (auto& holder : AccountAmountHolders())
        holder->checked = true;
    RecalcTotals();
    Repaint();
}

void TInputAmountModel::DefaultSelection() {
    for (auto& holder : AccountAmountHolders())
        holder->checked = holder->account && holder->account->Selected();
    RecalcTotals();
    Repaint();
}

void TInputAmountModel::HedgeAll() {
    for (auto& holder : AccountAmountHolders())
        if (holder->account && holder->account->HedgingAllowed)
            holder->hedge = true;
    Repaint();
}

void TInputAmountModel::SetPAMMode(bool on) {
    pamMode_ = on;
    for (auto& holder : AccountAmountHolders())
        holder->amount = on || !holder->account ? 0 : DefaultTraderAmount(*holder->account);
    RecalcTotals();
    Repaint();
}

void TInputAmountModel::AllocatePAM(double total) {
    for (auto& holder : AccountAmountHolders())
        holder->amount = 0;
    pamTotal_ = total;
    const auto checked = CheckedHolders();
    std::vector<double> usd;
    double sum = 0;
    for (const auto* holder : checked) {
        usd.push_back(holder->account ? ConvertToUSD(holder->account->base_currency, holder->account->Equity)
                                      : 0);
        sum += usd.back();
    }
    // Without equity to divide by, every amount stays 0.
    if (sum > 0 && std::isfinite(sum)) {
        double remaining = total;
        for (size_t i = 0; i < checked.size(); ++i) {
            const double share = std::trunc(total * 100000 * usd[i] / sum) / 100000;
            if (remaining >= share) {
                checked[i]->amount = share;
                remaining -= share;
            }
        }
    }
    Repaint();
}

std::string TInputAmountModel::CellText(int sourceRow, int column) const {
    // Another grid's Reload may have replaced the shared holders since this one was filled.
    if (static_cast<size_t>(sourceRow) >= AccountAmountHolders().size() || !IsColumn(column))
        return {};
    return Columns[column].Text(GetHolder(sourceRow));
}

int TInputAmountModel::CompareRows(int a, int b, int column) const {
    return Columns[IsColumn(column) ? column : ColAcctN].Compare(GetHolder(a), GetHolder(b));
}

QVariant TInputAmountModel::CellDecoration(int sourceRow, int column, int role) const {
    // The check box of a row and the hedge flag both show as check marks.
    if (role == Qt::CheckStateRole && (column == ColCheck || column == ColHedge) &&
        static_cast<size_t>(sourceRow) < AccountAmountHolders().size()) {
        const TAccountAmountHolder& holder = GetHolder(sourceRow);
        const bool on = column == ColCheck ? holder.checked : holder.hedge;
        return on ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

Qt::ItemFlags TInputAmountModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = TGridModel::flags(index);
    if (index.column() == ColCheck)
        result |= Qt::ItemIsUserCheckable;
    if (index.column() == ColAmount && !pamMode_)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TInputAmountModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= RowCount())
        return false;
    if (role == Qt::CheckStateRole && index.column() == ColCheck)
        return SetRowChecked(index.row(), value.toInt() == Qt::Checked);
    return false;
}

} // namespace korvane

#pragma once
#include "core/EventWaiterList.h"
#include "gridbase/GridModel.h"
#include "orders/AccountAmounts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// The accounts an order is placed for and the lots of each: one row per holder with a check
// box, a hedge flag, the amount and the equity. Sums the checked rows (totals) and, in percent
// allocation mode, divides one total over the checked accounts by their equity in dollars.
// Row order is the display order of the sort. Free of widgets; main thread only. Listens to
// the account container while registered (RegisterAccountsListener) and re-allocates on change.
class TInputAmountModel : public TGridModel, public IEventWaiter {
    Q_OBJECT
public:
    enum Column : int { ColCheck = 0, ColHedge, ColAcctN, ColAmount, ColEquity };

    explicit TInputAmountModel(QObject* parent = nullptr);
    ~TInputAmountModel() override;

    // Refills the rows from the account container: in dealer mode only the marked accounts, all
    // checked and none hedged; otherwise every account, checked when marked, hedged when checked,
    // allowed to hedge and either force hedge or the option "HedgeCheckmarked" is on. Amounts are
    // the accounts' default trader amounts. Sorts by the current sort and recounts.
    void Reload();
    void RecalcTotals();

    int RowCount() const { return TGridModel::RowCount(); }
    // Holder by position in the holder list; std::out_of_range past its end.
    TAccountAmountHolder& GetHolder(int index) const;
    // The holder shown at a display row.
    TAccountAmountHolder& RowHolder(int row) const;
    TAccountAmountHolder* FindHolder(const std::string& acctId) const;
    std::vector<TAccountAmountHolder*> CheckedHolders() const;
    int CheckedCount() const;
    double MaxCheckedAmount() const;

    void SetAllAmounts(double amount);
    void ResetDefaultAmounts();
    // No recount; nothing happens for an account without a row.
    void SetAccountChecked(const std::string& acctId, bool checked);
    void SetAccountAmount(const std::string& acctId, double amount);

    // Checks or unchecks a row as the user does: unchecking the last checked row is refused
    // (false). A change re-allocates in percent mode and recounts.
    bool SetRowChecked(int row, bool checked);
    // A typed amount: false, amount unchanged, when it is not a number or has more decimals than
    // the account allows. Recounts in both cases.
    bool SetRowAmountText(int row, const std::string& text);
    void ToggleRowHedge(int row);

    // Popup commands.
    void SelectAll();
    void DefaultSelection();
    void HedgeAll();

    void SetPAMMode(bool on);
    bool PAMMode() const { return pamMode_; }
    void AllocatePAM(double total);
    double PAMTotal() const { return pamTotal_; }

    void SetForceHedge(bool on) { forceHedge_ = on; }
    bool ForceHedge() const { return forceHedge_; }
    int MinLotDecimals() const { return minLotDecimals_; }
    double TotalAmount() const { return totalAmount_; }
    double WeightedAmount() const { return weightedAmount_; }
    int CountedChecked() const { return checkedCount_; }

    // Registers with the account container; stays registered until destroyed.
    void RegisterAccountsListener();
    void Notify(void* sender, int32_t eventCode) override;

    // Fired after every recount.
    std::function<void()> OnTotalsChanged;

    std::string CellText(int sourceRow, int column) const override;
    int CompareRows(int a, int b, int column) const override;
    QVariant CellDecoration(int sourceRow, int column, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void Repaint() { InvalidateRows(); }

    bool pamMode_ = false;
    bool forceHedge_ = false;
    bool listening_ = false;
    double pamTotal_ = 0;
    int minLotDecimals_ = 100;
    double totalAmount_ = 0;
    double weightedAmount_ = 0;
    int checkedCount_ = 0;
};

} // namespace korvane

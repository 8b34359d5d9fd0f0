#pragma once
#include "gridbase/GridModel.h"
#include "market/OrderListModel.h"
#include "settings/OrderCondTypeList.h"

#include <string>
#include <vector>

namespace korvane {

// The field names of the orders grid, in creation order.
const std::vector<std::string>& OrderListFields();

// Rows of the orders grid: a snapshot of the order models the grid shows (by condition type and,
// on request, only those of marked accounts), their cell texts, sort keys and the row colour of
// their condition type. Main thread.
class TOrderListRows : public TGridModel {
public:
    explicit TOrderListRows(QObject* parent = nullptr);

    TOrderCondTypeList& RowTypes() { return rowTypes_; }

    // New snapshot from the order container; answers its size.
    int TakeSnapshot(bool showStopLimitOrders, bool onlyMarkedAccounts);
    const IOrderListModelPtr& Order(int sourceRow) const { return rows_.at(sourceRow); }
    int SnapshotCount() const { return static_cast<int>(rows_.size()); }

    std::string CellText(int sourceRow, int column) const override;
    int CompareRows(int a, int b, int column) const override;
    QVariant CellDecoration(int sourceRow, int column, int role) const override;

private:
    mutable TOrderCondTypeList rowTypes_; // FindByName is not const
    std::vector<IOrderListModelPtr> rows_;
};

// The grid's caption: every account, or the marked accounts' numbers.
std::string OrderListCaption(bool onlyMarkedAccounts);

} // namespace korvane

#pragma once
#include "gridbase/GridModel.h"
#include "market/OpenPositionModel.h"
#include "settings/OrderCondTypeList.h"

#include <string>
#include <vector>

namespace korvane {

// The field names of the open positions grid, in creation order.
const std::vector<std::string>& OpenPositionFields();

// Rows of the open positions grid: a snapshot of the open-position models (all trades, or only
// those of marked accounts), their cell texts, sort keys and profit/loss row colours. Holding the
// models keeps a trade the container dropped valid until the next snapshot. Main thread.
class TOpenPositionsModel : public TGridModel {
public:
    explicit TOpenPositionsModel(QObject* parent = nullptr);

    // Index 0 paints profit, index 1 everything else. Owned here, so that painting while the
    // frame's widgets go down never reads a list the frame has already freed.
    TOrderCondTypeList& RowTypes() { return rowTypes_; }

    // New snapshot from the container; answers its size.
    int TakeSnapshot(bool onlyMarkedAccounts);
    const TOpenPositionPtr& Trade(int sourceRow) const { return rows_.at(sourceRow); }
    int SnapshotCount() const { return static_cast<int>(rows_.size()); }

    // The background of a trade's row.
    TColor RowColor(const TOpenPositionModel& trade) const;

    std::string CellText(int sourceRow, int column) const override;
    int CompareRows(int a, int b, int column) const override;
    QVariant CellDecoration(int sourceRow, int column, int role) const override;

private:
    // The table entry of the column's field; nullptr for another field.
    const TGridColumn<TOpenPositionModel>* ColumnSpec(int column) const;

    TOrderCondTypeList rowTypes_;
    std::vector<TOpenPositionPtr> rows_;
};

// The grid's caption: every account, or the marked accounts' numbers.
std::string OpenPositionsCaption(bool onlyMarkedAccounts);

// Which trade items of the context menu are enabled.
struct TTradeMenuState {
    bool Close = false;
    bool CloseSelected = false;
    bool CloseWithHedge = false;
    bool HedgeTrade = false;
    bool Stop = false;
    bool Limit = false;
};
// `selected` is the model of the one selected row (ignored unless exactly one is selected).
TTradeMenuState TradeMenuState(int rowCount, int selectedCount, const TOpenPositionModel* selected);

} // namespace korvane

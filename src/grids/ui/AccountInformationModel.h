#pragma once
#include "gridbase/GridModel.h"
#include "grids/CurrencyConvertor.h"
#include "settings/OrderCondTypeList.h"

#include <functional>
#include <string>
#include <vector>

namespace korvane {

class TAccountContainer;

// The field names of the accounts grid, the check column first.
const std::vector<std::string>& AccountInformationFields();
// The text of an account status number; empty for numbers without one.
std::string AccountStatusText(int32_t status);

// Rows of the accounts grid over its convertor list: the accounts, then the total row, which
// stays last whatever the sort. The check column carries the accounts' marks; a click on it
// asks OnCheck, which answers whether the mark may change. Rows alternate the two background
// colours of the row types. Main thread.
class TAccountInformationModel : public TGridModel {
public:
    // `accounts` is the container the rows' accounts belong to: between its reload and the next
    // rebuild a row whose account is gone shows nothing instead of reading a freed account.
    TAccountInformationModel(TCurrencyConvertorList& rows, const TAccountContainer& accounts,
                             QObject* parent = nullptr);

    TOrderCondTypeList& RowTypes() { return rowTypes_; }
    // The convertor shown at a snapshot row.
    TCurrencyConvertor& Row(int sourceRow) const;
    int SnapshotCount() const { return rows_.Count(); }
    std::string TotalCaption = "Total";
    // Asked when the trader clicks a check box; true lets the mark change.
    std::function<bool(TCurrencyConvertor& row, bool checked)> OnCheck;

    std::string CellText(int sourceRow, int column) const override;
    int CompareRows(int a, int b, int column) const override;
    QVariant CellDecoration(int sourceRow, int column, int role) const override;
    TColor RowColorAt(int displayRow) const;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool Live(const TCurrencyConvertor& row) const;

    TCurrencyConvertorList& rows_;
    const TAccountContainer& accounts_;
    TOrderCondTypeList rowTypes_;
};

} // namespace korvane

#pragma once
#include "core/DateTime.h"
#include "market/ClosedPositionContainer.h"

#include <string>
#include <vector>

namespace korvane {

// The rows of the closed positions grid: row 0 the totals row, then the closed trades the view
// shows, borrowed from the closed-position container until its next change. Sums lots and P/L
// always, money only while every trade's account has one currency. Main thread.
class TClosedPositionsList {
public:
    // Which closed trades the rows take.
    struct TFilter {
        bool OnlyMarkedAccounts = false;
        // With OnlyMarkedAccounts: calendar days of the close, both ends included.
        TDateTime Begin = 0;
        TDateTime End = 0;
    };

    // Empties the list down to a zero totals row.
    void Clear();
    void Add(const TClosedPositionModel& trade);
    // Clear, then every trade of the container the filter lets through.
    void Fill(const TClosedPositionContainer& container, const TFilter& filter);

    int Count() const { return static_cast<int>(rows_.size()) + 1; }
    bool IsTotal(int row) const { return row == 0; }
    // The trade of a row; the totals row's own sums for row 0.
    const TClosedPositionModel& Row(int row) const { return row == 0 ? totals_ : *rows_.at(row - 1); }
    bool SingleCurrency() const { return singleCurrency_; }
    const std::string& CommonCurrency() const { return commonCurrency_; }

    std::string CellText(int row, const std::string& field) const;
    // Negative, 0 or positive as row a sorts before, with or after row b by the field, for the
    // order `descending`; the totals row comes first either way.
    int Compare(int a, int b, const std::string& field, bool descending) const;
    // Row colour index: 0 for the totals row and trades with a profit, 1 for the others.
    int ColorIndex(int row) const { return row == 0 || Row(row).PipPL > 0 ? 0 : 1; }

private:
    TClosedPositionModel totals_;
    std::vector<const TClosedPositionModel*> rows_;
    bool singleCurrency_ = true;
    std::string commonCurrency_;
    bool any_ = false;
};

// The field names of the closed positions grid in column order.
const std::vector<std::string>& ClosedPositionFields();
// The currency of the trade's account: the trade's own, else its account's; empty when neither.
std::string ClosedTradeCurrency(const TClosedPositionModel& trade);

} // namespace korvane

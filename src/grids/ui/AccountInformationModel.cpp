/*
 * Supplies the accounts grid's cell texts, sort comparisons, check boxes and row colours over a
 * convertor list whose list row 0 is the total row. Row turns a snapshot row into a list row so
 * the accounts come first and the total last. CellText, CompareRows and the check-box code all
 * test Live first, so a row whose account has left the container shows nothing and sorts as equal.
 * Column 0 is the check column, handled in data, setData and flags. Columns from 1 up read
 * AccountColumns[column - 1].
 */
#include "grids/ui/AccountInformationModel.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "gridbase/GridFonts.h"
#include "market/AccountContainer.h"
#include "market/RateFormat.h"

#include <QColor>

namespace korvane {

namespace {

using AccountRow = TCurrencyConvertor;

// Compares as Qt strings, ignoring case. The result is negative, zero or positive.
int CompareCaseless(const std::string& a, const std::string& b) {
    return ToQ(a).compare(ToQ(b), Qt::CaseInsensitive);
}

// Builds a money column that shows the row's formatted MoneyText but sorts by the raw double, so
// 9.5 sorts below 10.0 instead of sorting by text.
template <double TAccountMoney::*Field> TGridColumn<AccountRow> Money(const char* name) {
    return {name, [](const AccountRow& r) { return r.MoneyText(Field); },
            [](const AccountRow& a, const AccountRow& b) {
                return CompareNumbers(a.Money().*Field, b.Money().*Field);
            }};
}

// The total row shows an empty cell here. The comparison reads Account() on both rows without a
// check, because CompareRows never passes it the total row or a row without a live account.
template <std::string TAccountModel::*Field> TGridColumn<AccountRow> AccountText(const char* name) {
    return {name, [](const AccountRow& r) { return r.IsTotal() ? std::string() : r.Account()->*Field; },
            [](const AccountRow& a, const AccountRow& b) {
                return CompareCaseless(a.Account()->*Field, b.Account()->*Field);
            }};
}

// The columns after the check column; the total row's own texts are set in CellText.
const TGridColumn<AccountRow> AccountColumns[] = {
    AccountText<&TAccountModel::acct_n>("AcctN"),
    AccountText<&TAccountModel::owner_name>("Own"),
    AccountText<&TAccountModel::trader_name>("trader_name"),
    Money<&TAccountMoney::Balance>("BInc"),
    Money<&TAccountMoney::Equity>("Equity"),
    Money<&TAccountMoney::UsedMargin>("UsdMr"),
    Money<&TAccountMoney::UsableMargin>("UsbMr"),
    {"Status",
     [](const AccountRow& r) {
         return r.IsTotal() ? std::string() : AccountStatusText(r.Account()->StatusCode);
     },
     [](const AccountRow& a, const AccountRow& b) {
         return CompareNumbers(a.Account()->StatusCode, b.Account()->StatusCode);
     }},
    {"OP", [](const AccountRow& r) { return FormatAmountShort(r.Lots()); },
     [](const AccountRow& a, const AccountRow& b) { return CompareNumbers(a.Lots(), b.Lots()); }},
    Money<&TAccountMoney::Commission>("Com"),
    {"Prm", [](const AccountRow& r) { return r.MoneyText(&TAccountMoney::Interest); },
     [](const AccountRow& a, const AccountRow& b) {
         return CompareNumbers(a.Account()->InterestTotal, b.Account()->InterestTotal);
     }},
    Money<&TAccountMoney::NetPL>("NetPL"),
    {"TR", [](const AccountRow& r) { return r.TRText(); },
     [](const AccountRow& a, const AccountRow& b) { return CompareNumbers(a.TRValue(), b.TRValue()); }},
    AccountText<&TAccountModel::Group>("Group"),
    {"AccCur", [](const AccountRow& r) { return r.DisplayCurrency(); },
     [](const AccountRow& a, const AccountRow& b) {
         // Sorts by the account's base currency even when the row shows its money converted to
         // another currency.
         return CompareCaseless(a.Account()->base_currency, b.Account()->base_currency);
     }},
};

} // namespace

const std::vector<std::string>& AccountInformationFields() {
    // Built once, on the first call. "Checker" comes first so that name k matches view column k
    // and AccountColumns[k - 1].
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> names = {"Checker"};
        for (const std::string& name : FieldNames(AccountColumns))
            names.push_back(name);
        return names;
    }();
    return fields;
}

std::string AccountStatusText(int32_t status) {
    // Indexed by status + 3. Status -3 uses defaults[0], status 0 uses defaults[3] and status 3
    // uses defaults[6]. The dictionary key carries the signed number, for example
    // "AccountInformationWFStatusV-2".
    static const char* const defaults[] = {"MC3", "MC2", "MC1", "", "MC", "EC", "SM"};
    // Keeps status + 3 within 0..6.
    if (status < -3 || status > 3)
        return {};
    return Dictionary().GetText("AccountInformationWFStatusV" + std::to_string(status), defaults[status + 3]);
}

TAccountInformationModel::TAccountInformationModel(TCurrencyConvertorList& rows,
                                                   const TAccountContainer& accounts, QObject* parent)
    : TGridModel(parent), rows_(rows), accounts_(accounts) {
    // Loads the row types whose first two colours RowColorAt alternates.
    rowTypes_.InitAccountTypes();
}

bool TAccountInformationModel::Live(const TCurrencyConvertor& row) const {
    // The total row is always live. An account row is live only while it shows an account of the
    // container given to the constructor.
    return row.IsTotal() || row.ShowsAccountOf(accounts_);
}

TCurrencyConvertor& TAccountInformationModel::Row(int sourceRow) const {
    // The accounts first, the total row (list row 0) last.
    return rows_.Items((sourceRow + 1) % rows_.Count());
}

std::string TAccountInformationModel::CellText(int sourceRow, int column) const {
    // Column 0 is the check box and has no text. Columns past the table are empty too.
    if (column <= 0 || column > static_cast<int>(std::size(AccountColumns)))
        return {};
    const TCurrencyConvertor& row = Row(sourceRow);
    if (!Live(row))
        return {};
    // Only the first text column of the total row gets a caption. Its other cells come from the
    // column lambdas.
    if (row.IsTotal() && column == 1)
        return TotalCaption;
    return AccountColumns[column - 1].Text(row);
}

int TAccountInformationModel::CompareRows(int a, int b, int column) const {
    const TCurrencyConvertor& ra = Row(a);
    const TCurrencyConvertor& rb = Row(b);
    // The total row sorts last in either direction.
    const int last = SortOrder() == Qt::AscendingOrder ? 1 : -1;
    if (ra.IsTotal())
        return last;
    if (rb.IsTotal())
        return -last;
    // Check-column sorts and rows whose account is gone compare as equal, which leaves their
    // relative order to the sort.
    if (column <= 0 || !Live(ra) || !Live(rb))
        return 0;
    if (column <= 0 || column > static_cast<int>(std::size(AccountColumns)))
        return 0;
    return AccountColumns[column - 1].Compare(ra, rb);
}

TColor TAccountInformationModel::RowColorAt(int displayRow) const {
    // Stripes follow the displayed position, so they stay alternating after a sort. Row 0 uses
    // type 1, row 1 uses type 0. A missing type falls back to white.
    const int type = displayRow % 2 == 0 ? 1 : 0;
    return type < rowTypes_.Count() ? rowTypes_.Items(type).ColorInGrid : clWhite;
}

QVariant TAccountInformationModel::CellDecoration(int sourceRow, int, int role) const {
    // The source row is mapped to its displayed row, so its colour matches the stripe where it is
    // drawn.
    if (role == Qt::BackgroundRole)
        return ToQColor(RowColorAt(DisplayRowOf(sourceRow)));
    return {};
}

QVariant TAccountInformationModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole) {
        // Only account rows that are in range and live get a check state, so the total row draws
        // no check box.
        if (!index.isValid() || index.column() != 0 || index.row() >= RowCount())
            return {};
        const TCurrencyConvertor& row = Row(SourceRow(index.row()));
        if (row.IsTotal() || !Live(row))
            return {};
        return row.Account()->Selected() ? Qt::Checked : Qt::Unchecked;
    }
    return TGridModel::data(index, role);
}

bool TAccountInformationModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 || index.row() >= RowCount())
        return false;
    TCurrencyConvertor& row = Row(SourceRow(index.row()));
    if (row.IsTotal() || !Live(row) || !OnCheck)
        return false;
    // Any state other than Qt::Checked, a partial state included, counts as unmarking.
    const bool checked = value.toInt() == Qt::Checked;
    // When OnCheck refuses, the mark stays as it was and no change signal goes out.
    if (!OnCheck(row, checked))
        return false;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TAccountInformationModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TGridModel::flags(index);
    // Every row except the total can be checked. This includes rows that are not live, whose
    // setData then refuses.
    if (index.isValid() && index.column() == 0 && index.row() < RowCount() &&
        !Row(SourceRow(index.row())).IsTotal())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace korvane

#include "grids/ui/OrderListRows.h"

#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "gridbase/GridFonts.h"
#include "grids/OrderListRules.h"
#include "market/AccountContainer.h"
#include "market/OrderListContainer.h"
#include "market/RateFormat.h"

#include <QColor>
#include <QString>

namespace korvane {

namespace {

// Values that are empty or not numbers sort first.
constexpr double NotANumber = -1e99;

double NumberKey(const std::string& text) {
    double v = 0;
    return TryRateTextToFloat(text, v) ? v : NotANumber;
}

std::string AccountNumberOf(const IOrderListModel& o) {
    const TAccountModel* account = AccountContainer().FindAccountById(o.AccountId());
    return account ? account->acct_n : std::string();
}

long long IdKey(const IOrderListModel& o) {
    long long n = 0;
    return TryParseInt(o.OrderId(), n) ? n : 0;
}

using OrderRow = IOrderListModel;

template <auto Getter> std::string OrderTextOf(const OrderRow& o) {
    return (o.*Getter)();
}
template <auto Getter> int OrderByText(const OrderRow& x, const OrderRow& y) {
    return CompareTexts((x.*Getter)(), (y.*Getter)());
}
std::string OrderSideText(const OrderRow& o) {
    return TradeSideText(o.Side());
}
int OrderBySide(const OrderRow& x, const OrderRow& y) {
    return CompareTexts(OrderSideText(x), OrderSideText(y));
}
template <auto Getter> int ByNumberText(const OrderRow& x, const OrderRow& y) {
    return CompareNumbers(NumberKey((x.*Getter)()), NumberKey((y.*Getter)()));
}

const TGridColumn<OrderRow> OrderColumns[] = {
    {"OrderId", OrderTextOf<&OrderRow::OrderId>,
     [](const OrderRow& x, const OrderRow& y) {
         return CompareNumbers(static_cast<double>(IdKey(x)), static_cast<double>(IdKey(y)));
     }},
    {"AcctId", AccountNumberOf,
     [](const OrderRow& x, const OrderRow& y) {
         return CompareTexts(AccountNumberOf(x), AccountNumberOf(y));
     }},
    {"T", OrderTextOf<&OrderRow::CondType>, OrderByText<&OrderRow::CondType>},
    {"Cur1", OrderTextOf<&OrderRow::Ccy1>, OrderByText<&OrderRow::Ccy1>},
    {"Cur2", OrderTextOf<&OrderRow::Ccy2>, OrderByText<&OrderRow::Ccy2>},
    {"Lot", [](const OrderRow& o) { return FormatAmountShort(o.Lots()); },
     [](const OrderRow& x, const OrderRow& y) { return CompareNumbers(x.Lots(), y.Lots()); }},
    {"BS", OrderSideText, OrderBySide},
    {"Duration", [](const OrderRow& o) { return DurationText(o.Duration()); },
     ByNumberText<&OrderRow::Duration>},
    {"rate", OrderTextOf<&OrderRow::RateText>, ByNumberText<&OrderRow::RateText>},
    {"Stop", OrderTextOf<&OrderRow::StopRateText>, ByNumberText<&OrderRow::StopRateText>},
    {"Limit", OrderTextOf<&OrderRow::LimitRateText>, ByNumberText<&OrderRow::LimitRateText>},
    {"hedge", [](const OrderRow&) { return std::string(); }, ByNumberText<&OrderRow::Execution>},
    {"Time", [](const OrderRow& o) { return FormatDateTime("yyyy/mm/dd hh:nn", o.Time()); },
     [](const OrderRow& x, const OrderRow& y) { return CompareNumbers(x.Time(), y.Time()); }},
};

const TGridColumn<OrderRow>* OrderColumnSpec(const std::string& name) {
    for (const auto& spec : OrderColumns)
        if (name == spec.FieldName)
            return &spec;
    return nullptr;
}

} // namespace

const std::vector<std::string>& OrderListFields() {
    static const std::vector<std::string> fields = FieldNames(OrderColumns);
    return fields;
}

TOrderListRows::TOrderListRows(QObject* parent) : TGridModel(parent) {
    rowTypes_.InitOrderCondTypes();
    SetColumns(OrderListFields());
}

int TOrderListRows::TakeSnapshot(bool showStopLimitOrders, bool onlyMarkedAccounts) {
    rows_.clear();
    const TOrderListContainer& orders = OrderListContainer();
    for (int i = 0; i < orders.Count(); ++i) {
        IOrderListModelPtr o = orders.GetItem(i);
        if (!o || !OrderRowShown(o->CondType(), showStopLimitOrders))
            continue;
        if (onlyMarkedAccounts) {
            const TAccountModel* account = AccountContainer().FindAccountById(o->AccountId());
            if (!account || !account->Selected())
                continue;
        }
        rows_.push_back(std::move(o));
    }
    return static_cast<int>(rows_.size());
}

std::string TOrderListRows::CellText(int sourceRow, int column) const {
    const auto* spec = OrderColumnSpec(Column(column).FieldName);
    return spec ? spec->Text(*rows_.at(sourceRow)) : std::string();
}

int TOrderListRows::CompareRows(int a, int b, int column) const {
    const auto* spec = OrderColumnSpec(Column(column).FieldName);
    return spec ? spec->Compare(*rows_.at(a), *rows_.at(b)) : 0;
}

QVariant TOrderListRows::CellDecoration(int sourceRow, int column, int role) const {
    const IOrderListModel& o = *rows_.at(sourceRow);
    if (role == Qt::BackgroundRole) {
        const TOrderCondTypeModel* type = rowTypes_.FindByName(o.CondType());
        return ToQColor(type ? type->ColorInGrid : clWhite);
    }
    if (role == Qt::DecorationRole && Column(column).FieldName == "hedge" && o.Execution() == "1")
        return QColor(Qt::darkBlue); // the hedge mark
    return {};
}

std::string OrderListCaption(bool onlyMarkedAccounts) {
    if (!onlyMarkedAccounts)
        return Dictionary().GetText("OrdersW.allAccountMSG", "Order list for all accounts");
    std::string numbers;
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i) {
        if (!accounts.Items(i).Selected())
            continue;
        numbers += (numbers.empty() ? "" : ", ") + accounts.Items(i).acct_n;
    }
    TVarParser parser;
    parser.AddVar("accounts", numbers);
    return parser.Substitute(
        Dictionary().GetText("OrdersW.selAccountMSG", "Order list for account %accounts%"));
}

} // namespace korvane

#include "grids/ui/OpenPositionsModel.h"

#include "core/Dictionary.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/VarParser.h"
#include "gridbase/GridFonts.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "orders/PositionCloseRules.h"

#include <QString>

namespace korvane {

namespace {

// Rates that are empty or not numbers sort first.
constexpr double NoRate = -1e99;

double RateKey(const std::string& text) {
    double v = 0;
    return TryRateTextToFloat(text, v) ? v : NoRate;
}

std::string OpenRateText(const TOpenPositionModel& t) {
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(t.Ccy1, t.Ccy2);
    return instrument ? instrument->FormatRate(t.OpenRateValue) : t.OpenRate;
}

long long TicketKey(const TOpenPositionModel& t) {
    long long n = 0;
    return TryParseInt(t.TradeNumber, n) ? n : 0;
}

using PositionRow = TOpenPositionModel;

template <auto Member> std::string PositionTextOf(const PositionRow& t) {
    return t.*Member;
}
template <auto Member> int PositionByText(const PositionRow& x, const PositionRow& y) {
    return CompareTexts(x.*Member, y.*Member);
}
std::string PositionSideText(const PositionRow& t) {
    return TradeSideText(t.Side);
}
int PositionBySide(const PositionRow& x, const PositionRow& y) {
    return CompareTexts(PositionSideText(x), PositionSideText(y));
}
template <auto Member> int ByNumber(const PositionRow& x, const PositionRow& y) {
    return CompareNumbers(x.*Member, y.*Member);
}
template <auto Member> int ByRateText(const PositionRow& x, const PositionRow& y) {
    return CompareNumbers(RateKey(x.*Member), RateKey(y.*Member));
}

// In creation order.
const TGridColumn<PositionRow> PositionColumns[] = {
    {"Ticket", PositionTextOf<&PositionRow::TradeNumber>,
     [](const PositionRow& x, const PositionRow& y) {
         return CompareNumbers(static_cast<double>(TicketKey(x)), static_cast<double>(TicketKey(y)));
     }},
    {"AcctN", PositionTextOf<&PositionRow::AccountNumber>, PositionByText<&PositionRow::AccountNumber>},
    {"Cur1", PositionTextOf<&PositionRow::Ccy1>, PositionByText<&PositionRow::Ccy1>},
    {"Cur2", PositionTextOf<&PositionRow::Ccy2>, PositionByText<&PositionRow::Ccy2>},
    {"Lot", [](const PositionRow& t) { return FormatAmountShort(t.Lots); }, ByNumber<&PositionRow::Lots>},
    {"BS", PositionSideText, PositionBySide},
    {"Open", OpenRateText,
     [](const PositionRow& x, const PositionRow& y) {
         return CompareNumbers(RateTextToFloat(OpenRateText(x)), RateTextToFloat(OpenRateText(y)));
     }},
    {"Close", PositionTextOf<&PositionRow::CloseRate>, ByRateText<&PositionRow::CloseRate>},
    {"Stop", PositionTextOf<&PositionRow::StopRateText>, ByRateText<&PositionRow::StopRateText>},
    {"Limit", PositionTextOf<&PositionRow::LimitRateText>, ByRateText<&PositionRow::LimitRateText>},
    {"PL", [](const PositionRow& t) { return FormatFixed(t.PipPL, 12, 2); }, ByNumber<&PositionRow::PipPL>},
    {"GrossPL", PositionTextOf<&PositionRow::GrossPLText>, ByNumber<&PositionRow::GrossPL>},
    {"Com", [](const PositionRow& t) { return FormatCurrencyAmount(t.BaseCurrency, t.CommValue); },
     ByNumber<&PositionRow::CommValue>},
    {"Prm", [](const PositionRow& t) { return FormatCurrencyAmount(t.BaseCurrency, t.InterestValue); },
     ByNumber<&PositionRow::InterestValue>},
    {"NetPL", PositionTextOf<&PositionRow::NetPLText>, ByNumber<&PositionRow::NetPL>},
    {"Time", PositionTextOf<&PositionRow::OpenDateTimeText>, ByNumber<&PositionRow::OpenTimeValue>},
};

} // namespace

const std::vector<std::string>& OpenPositionFields() {
    static const std::vector<std::string> fields = FieldNames(PositionColumns);
    return fields;
}

TOpenPositionsModel::TOpenPositionsModel(QObject* parent) : TGridModel(parent) {
    rowTypes_.InitOpenPositionTypes();
    SetColumns(OpenPositionFields());
}

const TGridColumn<TOpenPositionModel>* TOpenPositionsModel::ColumnSpec(int column) const {
    const std::string& name = Column(column).FieldName;
    for (const auto& spec : PositionColumns)
        if (name == spec.FieldName)
            return &spec;
    return nullptr;
}

int TOpenPositionsModel::TakeSnapshot(bool onlyMarkedAccounts) {
    rows_.clear();
    const TOpenPositionContainer& trades = OpenPositionContainer();
    for (int i = 0; i < trades.Count(); ++i) {
        TOpenPositionPtr t = trades.GetItem(i);
        if (!t)
            continue;
        if (onlyMarkedAccounts) {
            const TAccountModel* account = AccountContainer().FindAccountById(t->AccountId);
            if (!account || !account->Selected())
                continue;
        }
        rows_.push_back(std::move(t));
    }
    return static_cast<int>(rows_.size());
}

TColor TOpenPositionsModel::RowColor(const TOpenPositionModel& trade) const {
    const int type = trade.PipPL > 0 ? 0 : 1;
    return type < rowTypes_.Count() ? rowTypes_.Items(type).ColorInGrid : clWhite;
}

std::string TOpenPositionsModel::CellText(int sourceRow, int column) const {
    const TOpenPositionModel& t = *rows_.at(sourceRow);
    const auto* spec = ColumnSpec(column);
    return spec ? spec->Text(t) : std::string();
}

int TOpenPositionsModel::CompareRows(int a, int b, int column) const {
    const TOpenPositionModel& x = *rows_.at(a);
    const TOpenPositionModel& y = *rows_.at(b);
    const auto* spec = ColumnSpec(column);
    return spec ? spec->Compare(x, y) : 0;
}

QVariant TOpenPositionsModel::CellDecoration(int sourceRow, int, int role) const {
    if (role == Qt::BackgroundRole)
        return ToQColor(RowColor(*rows_.at(sourceRow)));
    return {};
}

std::string OpenPositionsCaption(bool onlyMarkedAccounts) {
    if (!onlyMarkedAccounts)
        return Dictionary().GetText("OpenPositionsFrame.allAccountMSG", "Open Positions for All Accounts");
    std::string numbers;
    const TAccountContainer& accounts = AccountContainer();
    for (int i = 0; i < accounts.Count(); ++i) {
        if (!accounts.Items(i).Selected())
            continue;
        if (!numbers.empty())
            numbers += ", ";
        numbers += accounts.Items(i).acct_n;
    }
    TVarParser parser;
    parser.AddVar("accounts", numbers);
    return parser.Substitute(Dictionary().GetText("OpenPositionsFrame.selAccountMSG",
                                                  "Open Positions for All Account(s) %accounts%"));
}

TTradeMenuState TradeMenuState(int rowCount, int selectedCount, const TOpenPositionModel* selected) {
    TTradeMenuState s;
    if (rowCount == 0)
        return s;
    if (selectedCount > 1) {
        s.CloseSelected = true;
        return s;
    }
    if (selectedCount == 0 || !selected)
        return s; // the single-trade actions need a selected row
    s.Stop = s.Limit = true;
    const TTradeActions actions = TradeActionsOf(*selected);
    s.Close = actions.Close;
    s.CloseWithHedge = actions.CloseWithHedge;
    s.HedgeTrade = actions.Hedge;
    return s;
}

} // namespace korvane

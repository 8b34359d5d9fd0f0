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

int TextCmp(const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b));
}

std::string OpenRateText(const TOpenPositionModel& t) {
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(t.Ccy1, t.Ccy2);
    return instrument ? instrument->FormatRate(t.OpenRateValue) : t.OpenRate;
}

long long TicketKey(const TOpenPositionModel& t) {
    long long n = 0;
    return TryParseInt(t.TradeNumber, n) ? n : 0;
}

using Row = TOpenPositionModel;

template <auto Member> std::string TextOf(const Row& t) {
    return t.*Member;
}
template <auto Member> int ByText(const Row& x, const Row& y) {
    return TextCmp(x.*Member, y.*Member);
}
template <auto Member> int ByNumber(const Row& x, const Row& y) {
    return CompareNumbers(x.*Member, y.*Member);
}
template <auto Member> int ByRateText(const Row& x, const Row& y) {
    return CompareNumbers(RateKey(x.*Member), RateKey(y.*Member));
}

// In creation order.
const TGridColumn<Row> Columns[] = {
    {"Ticket", TextOf<&Row::TradeNumber>,
     [](const Row& x, const Row& y) {
         return CompareNumbers(static_cast<double>(TicketKey(x)), static_cast<double>(TicketKey(y)));
     }},
    {"AcctN", TextOf<&Row::AccountNumber>, ByText<&Row::AccountNumber>},
    {"Cur1", TextOf<&Row::Ccy1>, ByText<&Row::Ccy1>},
    {"Cur2", TextOf<&Row::Ccy2>, ByText<&Row::Ccy2>},
    {"Lot", [](const Row& t) { return FormatAmountShort(t.Lots); }, ByNumber<&Row::Lots>},
    {"BS", TextOf<&Row::Side>, ByText<&Row::Side>},
    {"Open", OpenRateText,
     [](const Row& x, const Row& y) {
         return CompareNumbers(RateTextToFloat(OpenRateText(x)), RateTextToFloat(OpenRateText(y)));
     }},
    {"Close", TextOf<&Row::CloseRate>, ByRateText<&Row::CloseRate>},
    {"Stop", TextOf<&Row::StopRateText>, ByRateText<&Row::StopRateText>},
    {"Limit", TextOf<&Row::LimitRateText>, ByRateText<&Row::LimitRateText>},
    {"PL", [](const Row& t) { return FormatFixed(t.PipPL, 12, 2); }, ByNumber<&Row::PipPL>},
    {"GrossPL", TextOf<&Row::GrossPLText>, ByNumber<&Row::GrossPL>},
    {"Com", [](const Row& t) { return FormatCurrencyAmount(t.BaseCurrency, t.CommValue); },
     ByNumber<&Row::CommValue>},
    {"Prm", [](const Row& t) { return FormatCurrencyAmount(t.BaseCurrency, t.InterestValue); },
     ByNumber<&Row::InterestValue>},
    {"NetPL", TextOf<&Row::NetPLText>, ByNumber<&Row::NetPL>},
    {"Time", TextOf<&Row::OpenDateTimeText>, ByNumber<&Row::OpenTimeValue>},
};

} // namespace

const std::vector<std::string>& OpenPositionFields() {
    static const std::vector<std::string> fields = FieldNames(Columns);
    return fields;
}

TOpenPositionsModel::TOpenPositionsModel(QObject* parent) : TGridModel(parent) {
    rowTypes_.InitOpenPositionTypes();
    SetColumns(OpenPositionFields());
}

const TGridColumn<TOpenPositionModel>* TOpenPositionsModel::ColumnSpec(int column) const {
    const std::string& name = Column(column).FieldName;
    for (const auto& spec : Columns)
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

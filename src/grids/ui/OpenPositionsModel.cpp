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

#include <QString>

namespace korvane {

namespace {

enum Field {
    fTicket,
    fAcctN,
    fCur1,
    fCur2,
    fLot,
    fBS,
    fOpen,
    fClose,
    fStop,
    fLimit,
    fPL,
    fGrossPL,
    fCom,
    fPrm,
    fNetPL,
    fTime
};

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

} // namespace

const std::vector<std::string>& OpenPositionFields() {
    static const std::vector<std::string> fields{"Ticket", "AcctN", "Cur1",  "Cur2",  "Lot", "BS",
                                                 "Open",   "Close", "Stop",  "Limit", "PL",  "GrossPL",
                                                 "Com",    "Prm",   "NetPL", "Time"};
    return fields;
}

TOpenPositionsModel::TOpenPositionsModel(TOrderCondTypeList& rowTypes, QObject* parent)
    : TGridModel(parent), rowTypes_(rowTypes) {
    SetColumns(OpenPositionFields());
}

int TOpenPositionsModel::FindFieldIndex(int column) const {
    const std::string& name = Column(column).FieldName;
    const auto& fields = OpenPositionFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name)
            return static_cast<int>(i);
    return -1;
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
    const int field = FindFieldIndex(column);
    switch (field) {
    case fTicket:
        return t.TradeNumber;
    case fAcctN:
        return t.AccountNumber;
    case fCur1:
        return t.Ccy1;
    case fCur2:
        return t.Ccy2;
    case fLot:
        return FormatAmountShort(t.Lots);
    case fBS:
        return t.Side;
    case fOpen:
        return OpenRateText(t);
    case fClose:
        return t.CloseRate;
    case fStop:
        return t.StopRateText;
    case fLimit:
        return t.LimitRateText;
    case fPL:
        return FormatFixed(t.PipPL, 12, 2);
    case fGrossPL:
        return t.GrossPLText;
    case fCom:
        return FormatCurrencyAmount(t.BaseCurrency, t.CommValue);
    case fPrm:
        return FormatCurrencyAmount(t.BaseCurrency, t.InterestValue);
    case fNetPL:
        return t.NetPLText;
    case fTime:
        return t.OpenDateTimeText;
    default:
        return {};
    }
}

int TOpenPositionsModel::CompareRows(int a, int b, int column) const {
    const TOpenPositionModel& x = *rows_.at(a);
    const TOpenPositionModel& y = *rows_.at(b);
    switch (FindFieldIndex(column)) {
    case fTicket:
        return CompareNumbers(static_cast<double>(TicketKey(x)), static_cast<double>(TicketKey(y)));
    case fAcctN:
        return TextCmp(x.AccountNumber, y.AccountNumber);
    case fCur1:
        return TextCmp(x.Ccy1, y.Ccy1);
    case fCur2:
        return TextCmp(x.Ccy2, y.Ccy2);
    case fLot:
        return CompareNumbers(x.Lots, y.Lots);
    case fBS:
        return TextCmp(x.Side, y.Side);
    case fOpen:
        return CompareNumbers(RateTextToFloat(OpenRateText(x)), RateTextToFloat(OpenRateText(y)));
    case fClose:
        return CompareNumbers(RateKey(x.CloseRate), RateKey(y.CloseRate));
    case fStop:
        return CompareNumbers(RateKey(x.StopRateText), RateKey(y.StopRateText));
    case fLimit:
        return CompareNumbers(RateKey(x.LimitRateText), RateKey(y.LimitRateText));
    case fPL:
        return CompareNumbers(x.PipPL, y.PipPL);
    case fGrossPL:
        return CompareNumbers(x.GrossPL, y.GrossPL);
    case fCom:
        return CompareNumbers(x.CommValue, y.CommValue);
    case fPrm:
        return CompareNumbers(x.InterestValue, y.InterestValue);
    case fNetPL:
        return CompareNumbers(x.NetPL, y.NetPL);
    case fTime:
        return CompareNumbers(x.OpenTimeValue, y.OpenTimeValue);
    default:
        return 0;
    }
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
    s.Close = s.Stop = s.Limit = true;
    const TOpenPositionContainer::SideLots lots = OpenPositionContainer().SumAmountsBySide(*selected);
    s.CloseWithHedge = lots.Opposite > 0;
    s.HedgeTrade = lots.Same > lots.Opposite;
    if (const TAccountModel* account = AccountContainer().FindAccountById(selected->AccountId)) {
        if (!account->HedgingAllowed)
            s.HedgeTrade = s.CloseWithHedge = false;
        if (!account->CloseAnyPositionAllowed)
            s.HedgeTrade = s.CloseWithHedge = s.Close = false;
    }
    return s;
}

} // namespace korvane

/*
 * Builds the positions summary by grouping open trades by first currency, second currency and side
 * into lines. Each line sums lots, amounts, account-ratio-weighted rates and converted profit
 * figures. Build drives the whole pass: it picks single-account mode, makes one line per key with
 * the conversion remembered in the info list, calls AddPosition for each trade and UpdateTexts for
 * each line, runs the optional net and margin-call step, and finally adds every pair line into a
 * total line appended last. CellText, CellNumber and CompareSummaryLines serve the grid's display
 * and sorting.
 */
#include "grids/SummaryPositions.h"

#include "core/FloatText.h"
#include "core/NumberText.h"
#include "grids/AccountFilter.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <QString>

#include <cmath>
#include <unordered_map>

namespace korvane {

namespace {

// The three keys are joined with a control character as separator, so "AB"+"C" and "A"+"BC" give
// different keys, which plain concatenation would not.
std::string KeyText(const std::string& cur1, const std::string& cur2, const std::string& side) {
    return cur1 + '\x1f' + cur2 + '\x1f' + side;
}

} // namespace

// Linear search by all three keys; a miss appends an info with an empty conversion. Infos are held
// by unique_ptr, so a returned reference stays valid when later calls grow the list.
TSummaryPosInfo& FindOrAddPosInfo(TSummaryPosInfoList& infos, const std::string& cur1,
                                  const std::string& cur2, const std::string& side) {
    for (const auto& info : infos)
        if (info->Cur1 == cur1 && info->Cur2 == cur2 && info->BS == side)
            return *info;
    infos.push_back(std::make_unique<TSummaryPosInfo>(TSummaryPosInfo{cur1, cur2, side, {}}));
    return *infos.back();
}

// Same lookup as FindOrAddPosInfo but read-only: an unknown key gives an empty string instead of
// adding an info.
std::string ChosenCurrency(const TSummaryPosInfoList& infos, const std::string& cur1, const std::string& cur2,
                           const std::string& side) {
    for (const auto& info : infos)
        if (info->Cur1 == cur1 && info->Cur2 == cur2 && info->BS == side)
            return info->Currency;
    return {};
}

TSummaryPosLine::TSummaryPosLine(std::string cur1, std::string cur2, std::string side,
                                 const std::string& chosen)
    : Cur1(std::move(cur1)), Cur2(std::move(cur2)), Side(std::move(side)) {
    DefaultCurrency = SettingsContainer().GetStrValue("DEFAULT_CURRENCY", "", "");
    // With "EUR" chosen and no accounts' currency known yet, Currency ends up empty, not "EUR";
    // with nothing chosen, the setting's value is used.
    if (!chosen.empty())
        Currency = AccountsCurrency().empty() ? std::string() : chosen;
    else
        Currency = DefaultCurrency;
    // InstrumentId stays 0 when no instrument matches the pair; ComputeNetAndMarginCall keys open
    // amounts by this id.
    if (const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Cur1, Cur2))
        InstrumentId = instrument->InstrumentId();
}

bool TSummaryPosLine::AddPosition(const TOpenPositionModel& trade) {
    // Trades of another pair or side are refused before any lookup, so every trade may be offered
    // to every line.
    if (trade.Ccy1 != Cur1 || trade.Ccy2 != Cur2 || TradeSideText(trade.Side) != Side)
        return false;
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Cur1, Cur2);
    const TAccountModel* account = AccountContainer().FindAccountById(trade.AccountId);
    const TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies(Cur1, Cur2);
    const TCurrencyReferenceRatesModel* reference =
        CurrencyReferenceRatesContainer().FindByCurrencies(Cur1, Cur2);
    if (!instrument || !account || !rates || !reference)
        return false;
    // Each trade is weighted by its account's ratio, and the averages are ratio-weighted means
    // recomputed after every trade: 1 lot at 1.10 and 3 lots at 1.20, both with ratio 1, give
    // OpenRateSum 4.70 over Weight 4, so AverageOpen is 1.175.
    const double f = account->Ratio;
    Lots += trade.Lots;
    Weight += trade.Lots * f;
    AmountK += trade.AmountK;
    OpenRateSum += trade.OpenRateValue * trade.Lots * f;
    CloseRateSum += trade.CloseRateValue * trade.Lots * f;
    AverageOpen = Weight != 0 ? OpenRateSum / Weight : 0;
    AverageClose = Weight != 0 ? CloseRateSum / Weight : 0;
    Pips += trade.PipPL;
    // The per-account setting, 0 when absent, is passed as useBid when converting the trade's
    // figures from its base currency into the line's currency.
    const int useBid = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", trade.AccountId, 0);
    const double rate = DealingRatesContainer().GetConversionRate(trade.BaseCurrency, Currency, useBid, 1);
    GrossPL += trade.GrossPL * rate * f;
    NetPL += trade.NetPL * rate;
    Commission += trade.CommValue * rate;
    Interest += trade.InterestValue * rate;
    // Break-even is redone after each trade because it depends on the running commission,
    // interest, weight and average open rate.
    ComputeBreakEven(reference->LotSize, rates->PointSize);
    return true;
}

void TSummaryPosLine::ComputeBreakEven(double lotSize, double pointSize) {
    // A zero lot size, weight or point size gives no break-even at all.
    HasBreakEven = lotSize != 0 && Weight != 0 && pointSize != 0;
    if (!HasBreakEven)
        return;
    // The cost per unit (commission plus interest over lot size times weight) becomes whole
    // points. For a negative cost, subtracting 0.999999999 before truncating rounds down instead
    // of toward zero: -2.3 points gives trunc(-3.299999999) = -3, an exact -100 stays -100, and a
    // positive 2.3 gives 2.
    const double p = (Commission + Interest) / (lotSize * Weight);
    const double q = p < 0 ? 0.999999999 : 0;
    const double r = std::trunc(p / pointSize - q);
    // The sign turns the point count into a rate move. A cost of -20 over lot size 1000 and weight
    // 2 is -0.01, that is -100 points at point size 0.0001. A buy line then gets BreakEven =
    // AverageOpen + 0.01, and a sell line gets AverageOpen - 0.01.
    const double s = Side == "S" ? 1 : -1;
    BreakEven = AverageOpen + s * r * pointSize;
}

void TSummaryPosLine::UpdateTexts() {
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Cur1, Cur2);
    // Rates use the instrument's own format when the pair is known, otherwise plain float text.
    auto rate = [instrument](double value) {
        return instrument ? instrument->FormatRate(value) : FloatToStr(value);
    };
    // Without a break-even the cell stays empty instead of showing 0.
    BEPText = HasBreakEven ? rate(BreakEven) : std::string();
    AvOpenText = rate(AverageOpen);
    CloseText = rate(AverageClose);
    AmtKText = FormatFloat("0.00#", AmountK);
    LotText = FormatAmountText(Lots);
    PLText = FormatAmountText(Pips);
    GrossPLText = FormatCurrencyAmount(Currency, GrossPL);
    NetPLText = FormatCurrencyAmount(Currency, NetPL);
    ComText = FormatCurrencyAmount(Currency, Commission);
    IntText = FormatCurrencyAmount(Currency, Interest);
}

// Lots, weight, amount and pips add as they are, while money figures are converted from the other
// line's currency into this one's with useBid 0. Texts are rewritten after each added line, so
// after the last call they show the full sums. Averages, rate sums and break-even are not added.
void TSummaryPosLine::AddLine(const TSummaryPosLine& line) {
    Lots += line.Lots;
    LotText = FormatAmountText(Lots);
    Weight += line.Weight;
    AmountK += line.AmountK;
    AmtKText = FormatFixed(AmountK, 15, 2);
    Pips += line.Pips;
    PLText = FormatAmountText(Pips);
    const double rate = DealingRatesContainer().GetConversionRate(line.Currency, Currency, 0, 1);
    GrossPL += line.GrossPL * rate;
    NetPL += line.NetPL * rate;
    Commission += line.Commission * rate;
    Interest += line.Interest * rate;
    GrossPLText = FormatCurrencyAmount(Currency, GrossPL);
    NetPLText = FormatCurrencyAmount(Currency, NetPL);
    ComText = FormatCurrencyAmount(Currency, Commission);
    IntText = FormatCurrencyAmount(Currency, Interest);
}

std::string TSummaryPosLine::CellText(const std::string& field) const {
    // Fields the total line shares come first. Past the Total check only pair lines answer, so the
    // total's Cur2, BS, rate, BEP and MCRate cells are empty even when their texts are set.
    if (field == "Cur1")
        return Total ? std::string(SummaryTotalKey) : Cur1;
    if (field == "Cur")
        return Currency;
    if (field == "Lot")
        return LotText;
    if (field == "NH")
        return NHText;
    if (field == "AmtK")
        return AmtKText;
    if (field == "PL")
        return PLText;
    if (field == "GrossPL")
        return GrossPLText;
    if (field == "NetPL")
        return NetPLText;
    if (field == "Com")
        return ComText;
    if (field == "Int")
        return IntText;
    if (Total)
        return {};
    if (field == "Cur2")
        return Cur2;
    if (field == "BS")
        return Side;
    if (field == "AvOpen")
        return AvOpenText;
    if (field == "Close")
        return CloseText;
    if (field == "BEP")
        return BEPText;
    if (field == "MCRate")
        return MCRateText;
    return {};
}

bool TSummaryPosLine::CellNumber(const std::string& field, double& value) const {
    // PL, GrossPL and NetPL come from the stored numbers, so sorting keeps full precision. Other
    // columns are read back from their texts, and an empty cell or a text TryRateTextToFloat
    // cannot read gives false.
    if (field == "PL") {
        value = Pips;
        return true;
    }
    if (field == "GrossPL") {
        value = GrossPL;
        return true;
    }
    if (field == "NetPL") {
        value = NetPL;
        return true;
    }
    const std::string text = CellText(field);
    return !text.empty() && TryRateTextToFloat(text, value);
}

TSummaryPosLine* TSummaryPosList::FindLine(const std::string& cur1, const std::string& cur2,
                                           const std::string& side) const {
    // Linear search by the three keys; the total line matches only when all three are
    // SummaryTotalKey.
    for (const auto& line : lines_)
        if (line->Cur1 == cur1 && line->Cur2 == cur2 && line->Side == side)
            return line.get();
    return nullptr;
}

TSummaryPosLine& TSummaryPosList::FindOrCreateLine(const std::string& cur1, const std::string& cur2,
                                                   const std::string& chosen, const std::string& side) {
    // The chosen conversion is used only when a line is made; an existing line keeps its currency.
    if (TSummaryPosLine* line = FindLine(cur1, cur2, side))
        return *line;
    lines_.push_back(std::make_unique<TSummaryPosLine>(cur1, cur2, side, chosen));
    return *lines_.back();
}

void TSummaryPosList::ComputeNetAndMarginCall() {
    // NH goes only to the larger side of a pair, and a missing other side counts as 0 lots. Buy 5
    // against sell 3 sets "2" on the buy line and leaves the sell line untouched; equal sides set
    // neither.
    for (const auto& line : lines_) {
        if (line->Total || line->Side != "B")
            continue;
        const TSummaryPosLine* sell = FindLine(line->Cur1, line->Cur2, "S");
        const double d = line->Lots - (sell ? sell->Lots : 0);
        if (d > 0)
            line->NHText = FormatAmountText(d);
    }
    // Mirror pass: a sell line gets NH only when its lots exceed the buy lots.
    for (const auto& line : lines_) {
        if (line->Total || line->Side != "S")
            continue;
        const TSummaryPosLine* buy = FindLine(line->Cur1, line->Cur2, "B");
        const double d = (buy ? buy->Lots : 0) - line->Lots;
        if (-d > 0)
            line->NHText = FormatAmountText(-d);
    }
    // The open amount of every instrument and side, over all trades, summed once.
    std::unordered_map<std::string, double> amounts;
    // The amounts come from every trade in the container, not only the trades given to Build. They
    // are keyed by the instrument id as text followed by the side text.
    const TOpenPositionContainer& trades = OpenPositionContainer();
    for (int i = 0; i < trades.Count(); ++i)
        if (const TOpenPositionPtr t = trades.GetItem(i))
            amounts[std::to_string(t->InstrumentId) + TradeSideText(t->Side)] += t->AmountValue;
    for (const auto& line : lines_) {
        const auto found = amounts.find(std::to_string(line->InstrumentId) + line->Side);
        // A line with an open amount gets a margin-call estimate only in single-account mode with
        // an account, otherwise "N/A". Lines with no open amount, and the total line, get "N/A"
        // for both BEP and MCRate.
        if (!line->Total && found != amounts.end() && found->second != 0) {
            line->MCRateText = "N/A";
            if (SingleAccount && Account) {
                try {
                    line->MCRateText = MarginCallRateText(*Account, line->InstrumentId);
                } catch (const std::exception&) {
                    line->MCRateText.clear(); // no estimate: the cell stays empty
                }
            }
        } else {
            line->BEPText = "N/A";
            line->MCRateText = "N/A";
        }
    }
}

void TSummaryPosList::Build(const std::vector<TOpenPositionPtr>& trades, TSummaryPosInfoList& infos,
                            const TBuildOptions& options) {
    // Single-account mode applies when fewer than two accounts are considered (all accounts, or
    // only the marked ones). Account is the last one considered, or null when none is.
    const TAccountContainer& accounts = AccountContainer();
    int considered = 0;
    const TAccountModel* last = nullptr;
    for (int i = 0; i < accounts.Count(); ++i)
        if (!options.OnlyMarkedAccounts || accounts.Items(i).Selected()) {
            ++considered;
            last = &accounts.Items(i);
        }
    SingleAccount = considered < 2;
    Account = SingleAccount ? last : nullptr;

    // Lines are rebuilt from scratch each time; remembered conversions live in infos, not in the
    // lines.
    Clear();
    // byKey maps each key to its line, so each trade costs one hash lookup instead of a linear
    // FindLine; the first trade of a key adds its info and its line.
    std::unordered_map<std::string, TSummaryPosLine*> byKey;
    for (const TOpenPositionPtr& trade : trades) {
        const std::string side = TradeSideText(trade->Side);
        const std::string key = KeyText(trade->Ccy1, trade->Ccy2, side);
        TSummaryPosLine*& line = byKey[key];
        if (!line) {
            TSummaryPosInfo& info = FindOrAddPosInfo(infos, trade->Ccy1, trade->Ccy2, side);
            line = &FindOrCreateLine(trade->Ccy1, trade->Ccy2, info.Currency, side);
            // Info points into an info held on the heap by infos, so it survives infos growing,
            // but only while the caller keeps infos alive.
            line->Info = &info;
        }
        // A trade that AddPosition skips still leaves its line behind, with zero sums.
        line->AddPosition(*trade);
    }
    // Texts are set before the total exists, so UpdateTexts never runs on the total; AddLine fills
    // the total's texts instead.
    for (const auto& line : lines_)
        line->UpdateTexts();

    // The total keeps its own conversion in infos under SummaryTotalKey for all three keys.
    TSummaryPosInfo& totalInfo = FindOrAddPosInfo(infos, SummaryTotalKey, SummaryTotalKey, SummaryTotalKey);
    lines_.push_back(std::make_unique<TSummaryPosLine>(SummaryTotalKey, SummaryTotalKey, SummaryTotalKey,
                                                       totalInfo.Currency));
    TSummaryPosLine& total = *lines_.back();
    total.Info = &totalInfo;
    total.Total = true;

    if (options.MarginCall)
        ComputeNetAndMarginCall();
    // i + 1 < Count() stops before the last line, the total itself, so it never adds into itself.
    for (int i = 0; i + 1 < Count(); ++i)
        total.AddLine(Lines(i));
}

// Skips null entries and trades whose account AccountRowShown rejects for the given mode.
std::vector<TOpenPositionPtr> SummaryTrades(bool onlyMarkedAccounts) {
    std::vector<TOpenPositionPtr> out;
    const TOpenPositionContainer& trades = OpenPositionContainer();
    for (int i = 0; i < trades.Count(); ++i) {
        TOpenPositionPtr t = trades.GetItem(i);
        if (t && AccountRowShown(AccountContainer(), t->AccountId, onlyMarkedAccounts))
            out.push_back(std::move(t));
    }
    return out;
}

const std::vector<std::string>& SummaryFields() {
    // The grid's column order; CellText answers each of these names.
    static const std::vector<std::string> fields = {"Cur1",   "Cur2",  "Lot", "NH",     "AmtK", "BS",
                                                    "AvOpen", "Close", "BEP", "MCRate", "PL",   "GrossPL",
                                                    "NetPL",  "Com",   "Int", "Cur"};
    return fields;
}

bool SummaryNumberField(const std::string& field) {
    // Cur1, Cur2, BS and Cur are absent, so those columns sort as text.
    static const char* const numbers[] = {"Lot",    "NH",  "AmtK", "AvOpen", "Close",   "BEP",
                                          "MCRate", "Com", "Int",  "PL",     "GrossPL", "NetPL"};
    for (const char* name : numbers)
        if (field == name)
            return true;
    return false;
}

int CompareSummaryLines(const TSummaryPosLine& a, const TSummaryPosLine& b, const std::string& field,
                        bool descending) {
    if (SummaryNumberField(field)) {
        double x = 0, y = 0;
        const bool hasX = a.CellNumber(field, x), hasY = b.CellNumber(field, y);
        // Number columns compare numerically only when both cells read as numbers.
        if (hasX && hasY)
            return x < y ? -1 : (x > y ? 1 : 0);
        if (hasX != hasY) { // numbers before texts and empty cells, whichever the order
            // With descending set, a numeric a against an empty b returns 1, so a sort that
            // reverses the results for descending still places the number first.
            const int first = hasX ? -1 : 1;
            return descending ? -first : first;
        }
    }
    // Reached for text columns, or when neither cell reads as a number: QString::compare, which is
    // case-sensitive by default.
    return QString::compare(QString::fromStdString(a.CellText(field)),
                            QString::fromStdString(b.CellText(field)));
}

} // namespace korvane

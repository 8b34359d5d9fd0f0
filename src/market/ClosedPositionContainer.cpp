/*
 * Keeps the list of closed trades in two ways. A closed-positions reply replaces the whole list
 * through OpenFromReply, which reads each trade node with ReadReplyTrade and takes its money
 * figures as the server sends them. AddFromClosedTrade appends a trade closed during the session
 * to both items_ and unvalued_, and Recalculate then values those waiting trades through Value,
 * from the reference and dealing rates, dropping any that turn out to have no close rate. items_
 * owns the models, index_ maps a trade id to its last entry and unvalued_ points into items_, so
 * all three change together under lock_. Listeners hear of changes through the two handlers and
 * the waiter list.
 */
#include "market/ClosedPositionContainer.h"

#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/MarketErrors.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/TradeChartTexts.h"
#include "market/UsersContainer.h"
#include "server/TradingSession.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace korvane {

namespace {

// Returns false and leaves `out` as it was when the text is not an integer; the callers ignore the
// result, so a bad time keeps the model's previous value (0 on a new trade).
bool ServerTimeOf(const std::string& text, TDateTime& out) {
    int64_t ms = 0;
    if (!TryParseInt(text, ms))
        return false;
    out = ServerTimeToDateTime(ms);
    return true;
}

void SetClosedDateTexts(TClosedPositionModel& trade) {
    const TProgramOptions* options = ProgramOptions();
    if (!options)
        return; // before the options exist nothing shows these texts
    const std::string both = options->DateFormat + " " + options->TimeFormat;
    trade.OpenDateTimeText = FormatDateTime(both, trade.OpenTimeValue);
    trade.CloseDateTimeText = FormatDateTime(both, trade.CloseTimeValue);
    trade.OpenDateText = FormatDateTime(options->DateFormat, trade.OpenTimeValue);
    trade.OpenTimeText = FormatDateTime(options->TimeFormat, trade.OpenTimeValue);
}

// -1 when a rise of the rate is a profit (a buy whose contract currency is ccy1), else +1.
double ResultSign(const TClosedPositionModel& trade, const TCurrencyReferenceRatesModel& ref) {
    // Example: a buy of a pair whose ccy1 is the contract currency gives -1, so a rise from 1.1000
    // to 1.1050 makes (open - close) * sign positive; the same trade as a sell gives +1 and
    // profits from a fall.
    const double sign = trade.Ccy1 == ref.ContractCurrency ? -1 : 1;
    return trade.Side == TTradeSide::Sell ? -sign : sign;
}

// Lots and pips at the actual close rate; a pair with a zero lot or point size leaves them.
void SetLotsAndPips(TClosedPositionModel& trade, const TCurrencyReferenceRatesModel& ref, double ratio) {
    // Example: amount 100000 with lot size 100000 and account ratio 1 gives 1 lot; a buy opened at
    // 1.1000 and closed at 1.1050 with point 0.0001 and sign -1 gives (-0.0050 / 0.0001) * 1 * -1
    // = 50 pips.
    const double lotDivisor = ref.LotSize * ratio;
    if (lotDivisor == 0 || ref.PointSize == 0)
        return;
    trade.Lots = trade.AmountValue / lotDivisor;
    trade.PipPL =
        (trade.OpenRateValue - trade.CloseRateValue) / ref.PointSize * trade.Lots * ResultSign(trade, ref);
    trade.PipPLText = FormatAmountShort(trade.PipPL);
}

double RequiredRate(const pugi::xml_node& node, const char* name) {
    // Unlike the money figures, a rate that does not parse throws, and OpenFromReply reports it
    // and skips the whole trade.
    double value = 0;
    if (!TryParseFloat(node.attribute(name).value(), value))
        throw std::runtime_error(std::string("bad ") + name + " \"" + node.attribute(name).value() + "\"");
    return value;
}

} // namespace

std::string TClosedPositionModel::GetAccountNumber() const {
    // Looked up on each call, so the result follows the current account list rather than the
    // AccountNumber field.
    const TAccountModel* account = AccountContainer().FindAccountById(AccountId);
    return account ? account->acct_n : std::string();
}

TClosedPositionContainer::RequestResult TClosedPositionContainer::RequestClosedPositions(TDateTime from,
                                                                                         TDateTime to) {
    TTradingSession* session = TradingSession();
    // Without a session or at least one user nothing is sent; the first user's id is the one the
    // request is made for.
    if (!session || UsersContainer().Count() == 0)
        return RequestResult::NotLoggedIn;
    // The handler is installed before sending so that the reply reaches OpenFromReply on this
    // container.
    session->SetClosedPositionsHandler([this](const TKOCommandResultPtr& result) { OpenFromReply(result); });
    // One day is added to `to` so the whole last day is included (TDateTime counts days); a zero
    // from the session counts as not logged in.
    return session->RequestClosedPositions(UsersContainer().Items(0).user_id, from, to + 1) != 0
               ? RequestResult::Sent
               : RequestResult::NotLoggedIn;
}

std::unique_ptr<TClosedPositionModel>
TClosedPositionContainer::ReadReplyTrade(const pugi::xml_node& node) const {
    const auto attr = [&node](const char* name) { return std::string(node.attribute(name).value()); };
    auto trade = std::make_unique<TClosedPositionModel>();
    TClosedPositionModel& t = *trade;
    // Reply trades never enter unvalued_, so Recalculate does not revalue them; their figures stay
    // as read here.
    t.Seen = t.FromReply = true;
    t.TradeNumber = attr("trade_n");
    t.TradeId = attr("trade_id");
    t.AccountId = attr("account_id");
    const TAccountModel* account = AccountContainer().FindAccountById(t.AccountId);
    if (account)
        t.AccountNumber = account->acct_n;

    int32_t instrumentId = 0;
    const TInstrumentModel* instrument = TryParseInt(attr("instrument_id"), instrumentId)
                                             ? InstrumentContainer().FindById(instrumentId)
                                             : nullptr;
    // An unknown instrument throws even for a trade that is still open, so it is reported rather
    // than skipped quietly.
    if (!instrument)
        throw std::runtime_error("unknown instrument \"" + attr("instrument_id") + "\"");
    t.Ccy1 = instrument->GetCcy1();
    t.Ccy2 = instrument->GetCcy2();
    if (attr("close_rate").empty())
        return nullptr; // not closed: nothing to list

    t.Amount = attr("amount");
    if (const auto side = TradeSideOfText(attr("sb")))
        t.Side = *side;
    t.OpenRateValue = RequiredRate(node, "open_rate");
    t.CloseRateValue = RequiredRate(node, "close_rate");
    t.OpenRate = instrument->FormatRate(t.OpenRateValue);
    t.CloseRate = instrument->FormatRate(t.CloseRateValue);
    t.OpenTime = attr("open_time");
    t.CloseTime = attr("close_time");

    // Money figures come from the server as they are; one that is not a number reads as 0.
    double comm = 0;
    t.HasError = !TryParseFloat(attr("comm"), comm);
    // The commission is stored negated as both text and value, so NetPL = GrossPL + CommValue +
    // InterestValue subtracts it; e.g. "3.5" becomes "-3.5" and -3.5.
    t.Comm = "-" + attr("comm");
    t.CommValue = -comm;
    t.Interest = attr("intersst");
    t.GrossPLText = attr("grosspl");
    t.NetPLText = attr("netpl");
    if (!TryParseFloat(t.Interest, t.InterestValue) || !TryParseFloat(t.GrossPLText, t.GrossPL) ||
        !TryParseFloat(t.NetPLText, t.NetPL))
        t.HasError = true;
    // The default-currency figures start equal to the base-currency ones; only Value converts
    // them, and it never runs for reply trades.
    t.GrossPLDefault = t.GrossPL;
    t.NetPLDefault = t.NetPL;

    double amount = 0;
    if (TryParseFloat(t.Amount, amount)) {
        // The amount's sign is dropped: -250000 gives AmountValue 250000 and AmountK 250; the
        // direction comes from Side.
        t.AmountValue = std::fabs(amount);
        t.AmountK = t.AmountValue / 1000;
    } else {
        t.HasError = true;
    }
    // Results are ignored: a time that is not a number leaves 0 in the value fields.
    ServerTimeOf(t.OpenTime, t.OpenTimeValue);
    ServerTimeOf(t.CloseTime, t.CloseTimeValue);
    SetClosedDateTexts(t);

    t.InstrumentId = InstrumentContainer().FindIdByName(t.Ccy1 + "/" + t.Ccy2);
    if (t.InstrumentId == -1)
        t.HasError = true;
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByCurrencies(t.Ccy1, t.Ccy2);
    // Lots and pips need both the account's ratio and the pair's reference rates; otherwise they
    // stay 0 and the short text shows that.
    if (account && ref)
        SetLotsAndPips(t, *ref, account->Ratio);
    t.PipPLText = FormatAmountShort(t.PipPL);
    SetTradeChartTexts(t, "TClosedPositionModelChartHint");
    return trade;
}

void TClosedPositionContainer::OpenFromReply(const TKOCommandResultPtr& result) {
    // A result that did not parse leaves the current list as it is and only calls the reply
    // handler.
    if (result && result->XmlParsed) {
        // Clear notifies listeners of the empty list before any trade is read; a document with
        // another root leaves the list empty and returns at once.
        Clear();
        const pugi::xml_node root = result->Document.document_element();
        if (std::string(root.name()) != "closed_trades")
            return;
        for (const pugi::xml_node& node : root.children("trade")) {
            // A throw from one trade node skips only that node; the trades before and after it
            // still load.
            try {
                if (auto trade = ReadReplyTrade(node)) {
                    std::lock_guard guard(lock_);
                    Append(std::move(trade));
                }
            } catch (const std::exception& e) {
                ReportContainerError(std::string("closed position container error: ") + e.what());
            }
        }
        // Clear emptied unvalued_ and reply trades never join it, so here Recalculate in effect
        // only refreshes the default currency.
        Recalculate();
        if (ChangeHandler)
            ChangeHandler();
        NotifyChanged();
    }
    if (replyHandler_)
        replyHandler_(*this);
}

void TClosedPositionContainer::AddFromClosedTrade(const TOpenPositionModel& open,
                                                  const std::string& closeRate,
                                                  const std::string& closeTime) {
    // An id already listed, from a reply or an earlier call, makes this a no-op, so a trade
    // reported closed twice is added once.
    if (FindById(open.TradeId))
        return;
    auto trade = std::make_unique<TClosedPositionModel>();
    TClosedPositionModel& t = *trade;
    // Only the shared TPositionRecord part of the open trade is copied; the close fields come from
    // the arguments.
    static_cast<TPositionRecord&>(t) = open;
    t.CloseRate = closeRate;
    TryParseFloat(closeRate, t.CloseRateValue); // a bad text leaves 0: the valuation drops an empty one
    t.CloseTime = closeTime;
    ServerTimeOf(closeTime, t.CloseTimeValue);
    SetClosedDateTexts(t);
    {
        std::lock_guard guard(lock_);
        Append(std::move(trade));
        // The pointer stays valid after the move because the model lives on the heap, owned by
        // items_.
        unvalued_.push_back(&t);
    }
    // Values this trade at once when its account is known; here ChangeHandler is called but not
    // NotifyChanged.
    Recalculate();
    if (ChangeHandler)
        ChangeHandler();
}

void TClosedPositionContainer::Append(std::unique_ptr<TClosedPositionModel> trade) {
    // A second entry with the same id overwrites the index entry, which is why FindById returns
    // the last one.
    index_[trade->TradeId] = trade.get();
    items_.push_back(std::move(trade));
}

void TClosedPositionContainer::Recalculate() {
    // Read before the lock is taken; Value uses it for the default-currency figures.
    defaultCurrency_ = SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value;
    std::lock_guard guard(lock_);
    std::unordered_set<const TClosedPositionModel*> dropped;
    // Value returns true also for a trade whose account is unknown but leaves Valued false, so the
    // erase below keeps it for a later call.
    for (TClosedPositionModel* trade : unvalued_)
        if (!Value(*trade))
            dropped.insert(trade);
    // The waiting list changes only once every trade is through: a throw leaves it as it was.
    std::erase_if(unvalued_, [&dropped](const TClosedPositionModel* trade) {
        return trade->Valued || dropped.contains(trade);
    });
    for (const TClosedPositionModel* trade : dropped) {
        // The index entry goes only when it points at this very entry, and before the erase below,
        // because erasing the owning pointer destroys the trade whose TradeId is read here.
        if (const auto found = index_.find(trade->TradeId); found != index_.end() && found->second == trade)
            index_.erase(found);
        // A dropped trade is one of the newest: look from the end.
        const auto last = std::find_if(items_.rbegin(), items_.rend(),
                                       [trade](const auto& item) { return item.get() == trade; });
        // std::next(last).base() turns the reverse iterator into a forward one at the same
        // element.
        items_.erase(std::next(last).base());
    }
}

bool TClosedPositionContainer::Value(TClosedPositionModel& t) {
    SetClosedDateTexts(t);
    const TAccountModel* account = AccountContainer().FindAccountById(t.AccountId);
    if (!account) // valued once the account is known
        return true;
    t.AccountNumber = account->acct_n;
    t.BaseCurrency = account->base_currency;
    // AddFromClosedTrade stores the close text even when it does not parse, so only an empty text
    // makes the trade leave the list.
    if (t.CloseRate.empty())
        return false;
    TryParseFloat(t.CloseRate, t.CloseRateValue);
    t.InstrumentId = InstrumentContainer().FindIdByName(t.Ccy1 + "/" + t.Ccy2);
    if (t.InstrumentId == -1)
        t.HasError = true;
    if (const TCurrencyReferenceRatesModel* ref =
            CurrencyReferenceRatesContainer().FindByCurrencies(t.Ccy1, t.Ccy2)) {
        SetLotsAndPips(t, *ref, account->Ratio);
        if (t.GrossPLText.empty()) { // never valued while open
            const int flag = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", t.AccountId, 0);
            const TDealingRatesContainer& rates = DealingRatesContainer();
            // Example: a buy of 100000 opened at 1.1000 and closed at 1.1050 with sign -1 gives
            // -0.0050 * 100000 * -1 = 500 in ccy2, which is then converted to the account's base
            // currency.
            const double raw = (t.OpenRateValue - t.CloseRateValue) * t.AmountValue * ResultSign(t, *ref);
            t.GrossPL = raw * rates.GetConversionRate(t.Ccy2, t.BaseCurrency, flag, raw);
            t.NetPL = t.GrossPL + t.CommValue + t.InterestValue;
            t.GrossPLText = FormatCurrencyAmount(t.BaseCurrency, t.GrossPL);
            t.NetPLText = FormatCurrencyAmount(t.BaseCurrency, t.NetPL);
            t.Comm = FormatCurrencyAmount(t.BaseCurrency, t.CommValue);
            t.Interest = FormatCurrencyAmount(t.BaseCurrency, t.InterestValue);
            // A second conversion takes the base-currency profit into the server default currency
            // read in Recalculate.
            const double toDefault =
                rates.GetConversionRate(t.BaseCurrency, defaultCurrency_, flag, t.GrossPL);
            t.GrossPLDefault = t.GrossPL * toDefault;
            t.NetPLDefault = t.NetPL * toDefault;
        }
    }
    SetTradeChartTexts(t, "TClosedPositionModelChartHint");
    // Setting Valued is what lets Recalculate take the trade off the waiting list.
    t.Valued = true;
    return true;
}

void TClosedPositionContainer::Clear() {
    {
        std::lock_guard guard(lock_);
        items_.clear();
        index_.clear();
        unvalued_.clear();
    }
    NotifyChanged();
}

int TClosedPositionContainer::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

TClosedPositionModel& TClosedPositionContainer::Items(int index) const {
    std::lock_guard guard(lock_);
    // at() throws std::out_of_range for an index outside the list; the returned reference is used
    // after the lock is released.
    return *items_.at(static_cast<size_t>(index));
}

TClosedPositionModel* TClosedPositionContainer::FindById(const std::string& tradeId) const {
    std::lock_guard guard(lock_);
    const auto found = index_.find(tradeId);
    return found != index_.end() ? found->second : nullptr;
}

void TClosedPositionContainer::NotifyChanged() {
    if (ChangeHandler)
        ChangeHandler();
    if (SecondChangeHandler)
        SecondChangeHandler();
    // Waiters get WaiterItemChanged with this container as sender, after both handlers.
    waiters_.NotifyAll(this, WaiterItemChanged);
}

TClosedPositionContainer& ClosedPositionContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TClosedPositionContainer* container = new TClosedPositionContainer;
    return *container;
}

// Only forces the global to exist at start-up.
void CreateClosedPositionContainer() {
    ClosedPositionContainer();
}

} // namespace korvane

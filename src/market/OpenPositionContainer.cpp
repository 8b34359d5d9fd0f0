#include "market/OpenPositionContainer.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/ReleaseInSlices.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/MarketErrors.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/SummaryOpenPositionContainer.h"
#include "market/TradeChartTexts.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace korvane {

namespace {

constexpr const char* TradeError = "trade container error: ";

// The quote at which the trade would close now: the ask for a sell, the bid for a buy, of the
// pair's quote model; null when no quote is known.
const TShownRate* CurrentCloseRate(const TOpenPositionModel& trade) {
    const TDealingRatesModel* model = DealingRatesContainer().FindByCurrencies(trade.Ccy1, trade.Ccy2);
    if (!model)
        return nullptr;
    const TShownRate& shown = trade.Side == TTradeSide::Sell ? model->BuyShown : model->SellShown;
    return shown.Empty() ? nullptr : &shown;
}

// The close rate as the quote shows it; the value is the number shown, not a parse of the text.
void SetCloseRate(TOpenPositionModel& trade, const TShownRate& rate) {
    trade.CloseRate = rate.Text();
    trade.CloseRateValue = rate.Value();
    trade.Reserved = 0;
}

// Looks up the linked stop or limit order; the rate text is left alone when there is none
// unless emptyWhenNone is set.
void LinkOrders(TOpenPositionModel& trade, bool emptyWhenNone) {
    const TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    auto link = [&](const auto& find, std::shared_ptr<IOrderListModel>& order, std::string& rateText) {
        order = find ? find(trade.TradeId) : nullptr;
        if (order && links.RateText)
            rateText = FormatRateTextByCurrencies(links.RateText(*order), trade.Ccy1, trade.Ccy2);
        else if (!order && emptyWhenNone)
            rateText.clear();
    };
    link(links.FindStopByTradeId, trade.StopOrder, trade.StopRateText);
    link(links.FindLimitByTradeId, trade.LimitOrder, trade.LimitRateText);
}

void TakeCloseRate(TOpenPositionModel& trade) {
    if (const TShownRate* rate = CurrentCloseRate(trade))
        SetCloseRate(trade, *rate);
    else
        TryParseFloat(trade.CloseRate, trade.CloseRateValue);
}

int32_t InstrumentIdOf(const TOpenPositionModel& trade) {
    return InstrumentContainer().FindIdByName(trade.Ccy1 + "/" + trade.Ccy2);
}

// Fills the values a snapshot element gives; false (with an Activity Log line) when the
// element cannot be taken. A new trade without any quote is not taken either.
bool LoadTrade(TOpenPositionModel& trade, const pugi::xml_node& node) {
    try {
        trade.LoadFromXML(node);
        if (!InstrumentContainer().FindByCurrencies(trade.Ccy1, trade.Ccy2)) {
            ReportContainerError(std::string(TradeError) + "unknown instrument");
            return false;
        }
        trade.OpenRate = FormatRateTextByCurrencies(trade.OpenRate, trade.Ccy1, trade.Ccy2);
        trade.CommValue = -StrToFloatAnySep(trade.Comm);
        trade.Comm = "-" + trade.Comm;
        trade.InterestValue = StrToFloatAnySep(trade.Interest);
    } catch (const std::exception& e) {
        ReportContainerError(TradeError + std::string(e.what()));
        return false;
    }
    if (!TryParseFloat(trade.OpenRate, trade.OpenRateValue))
        trade.HasError = true;
    if (TryParseFloat(trade.Amount, trade.AmountValue))
        trade.AmountK = trade.AmountValue / 1000;
    else
        trade.HasError = true;
    LinkOrders(trade, false);
    int64_t openMs = 0;
    if (TryParseInt(trade.OpenTime, openMs))
        trade.OpenTimeValue = ServerTimeToDateTime(openMs);
    const TShownRate* rate = CurrentCloseRate(trade);
    if (!rate)
        return false;
    SetCloseRate(trade, *rate);
    trade.InstrumentId = InstrumentIdOf(trade);
    if (trade.InstrumentId == -1)
        trade.HasError = true;
    return true;
}

void SetOpenDateTexts(TOpenPositionModel& trade) {
    const TProgramOptions* options = ProgramOptions();
    if (!options)
        return; // before the options exist nothing shows these texts
    trade.OpenDateTimeText =
        FormatDateTime(options->DateFormat + " " + options->TimeFormat, trade.OpenTimeValue);
    trade.OpenDateText = FormatDateTime(options->DateFormat, trade.OpenTimeValue);
    trade.OpenTimeText = FormatDateTime(options->TimeFormat, trade.OpenTimeValue);
}

} // namespace

void TOpenPositionContainer::OpenFromXML(const pugi::xml_node& trades) {
    try {
        for (const TOpenPositionPtr& trade : Snapshot())
            trade->Seen = false;
        if (std::strcmp(trades.name(), "trades") != 0)
            return;
        for (pugi::xml_node child = trades.first_child(); child; child = child.next_sibling()) {
            if (std::strcmp(child.name(), "trade") != 0)
                continue;
            TOpenPositionPtr trade;
            const std::string id = child.attribute("trade_id").as_string();
            {
                std::lock_guard guard(lock_);
                if (const auto found = index_.find(id); found != index_.end())
                    trade = found->second.back();
            }
            const bool isNew = !trade;
            if (isNew)
                trade = std::make_shared<TOpenPositionModel>();
            trade->Seen = true;
            if (LoadTrade(*trade, child) && isNew) {
                std::lock_guard guard(lock_);
                Append(trade);
            }
        }
        RemoveUnseen();
        Recalculate();
        NotifyChanged(WaiterItemChanged);
    } catch (const std::exception& e) {
        WriteLog("Error in TOpenPositionContainer.OpenFromXML", LogName::ClientInternalError,
                 LogLevel::Always, Now());
        WriteLog(std::string("TOpenPositionContainer.OpenFromXML: ") + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, Now());
    }
}

void TOpenPositionContainer::RemoveUnseen() {
    std::lock_guard guard(lock_);
    DropDeleted();
    std::erase_if(items_, [this](const TOpenPositionPtr& t) {
        if (!t->Seen) {
            nets_.Drop(*t);
            sums_.Drop(*t);
            removed_.push_back(t);
        }
        return !t->Seen;
    });
    index_.clear();
    for (const TOpenPositionPtr& trade : items_)
        index_[trade->TradeId].push_back(trade);
}

void TOpenPositionContainer::Clear() {
    {
        std::lock_guard guard(lock_);
        items_.clear();
        index_.clear();
        deleted_.clear();
    }
    nets_.Clear();
    sums_.Clear();
    changed_.clear();
    changedSet_.clear();
    changedDeleted_ = false;
    removed_.clear();
    valueAll_ = true;
    NotifyChanged(WaiterItemChanged);
}

int TOpenPositionContainer::Count() const {
    std::lock_guard guard(lock_);
    DropDeleted();
    return static_cast<int>(items_.size());
}

TOpenPositionPtr TOpenPositionContainer::GetItem(int index) const {
    std::lock_guard guard(lock_);
    DropDeleted();
    return items_.at(static_cast<size_t>(index));
}

TOpenPositionPtr TOpenPositionContainer::FindById(const std::string& tradeId) const {
    std::lock_guard guard(lock_);
    const auto found = index_.find(tradeId);
    return found != index_.end() ? found->second.front() : nullptr;
}

void TOpenPositionContainer::AddModel(TOpenPositionPtr trade) {
    MarkChanged(trade);
    {
        std::lock_guard guard(lock_);
        Append(std::move(trade));
    }
    ++changeCount_;
}

void TOpenPositionContainer::MarkChanged(const TOpenPositionPtr& trade) {
    if (trade && changedSet_.insert(trade.get()).second)
        changed_.push_back(trade);
}

void TOpenPositionContainer::DeleteById(const std::string& tradeId) {
    {
        std::lock_guard guard(lock_);
        if (const auto found = index_.find(tradeId); found != index_.end()) {
            const TOpenPositionPtr last = found->second.back();
            found->second.pop_back();
            if (found->second.empty())
                index_.erase(found);
            deleted_.insert(last.get());
            nets_.Drop(*last);
            sums_.Drop(*last);
            if (changedSet_.erase(last.get()) > 0) // gone: not to be valued
                changedDeleted_ = true;
            removed_.push_back(last);
        }
    }
    ++changeCount_;
}

void TOpenPositionContainer::Append(TOpenPositionPtr trade) {
    if (deleted_.contains(trade.get()))
        DropDeleted(); // back after its deletion: it goes to the end of the list
    index_[trade->TradeId].push_back(trade);
    sums_.Hold(*trade, listed_++);
    items_.push_back(std::move(trade));
}

void TOpenPositionContainer::DropDeleted() const {
    if (deleted_.empty())
        return;
    std::erase_if(items_, [this](const TOpenPositionPtr& trade) { return deleted_.contains(trade.get()); });
    deleted_.clear();
}

std::vector<TOpenPositionPtr> TOpenPositionContainer::Snapshot() const {
    std::lock_guard guard(lock_);
    DropDeleted();
    return items_;
}

void TOpenPositionContainer::Recalculate() {
    valueAll_ = true;
    TTradeValuation valuation(*this);
    while (!valuation.RunUntil(TTradeValuation::Clock::time_point::max())) {
    }
}

std::string TOpenPositionContainer::ValuationInputs() {
    std::string text;
    const auto add = [&text](std::string_view part) {
        text += part;
        text += '\x1f';
    };
    const auto addCount = [&text](uint64_t count) {
        text.append(reinterpret_cast<const char*>(&count), sizeof count);
    };
    // The accounts and the reference records stand for their fields by their change counts.
    TSettingsContainer& settings = SettingsContainer();
    const TAccountContainer& accounts = AccountContainer();
    if (settings.ChangeCount() != settingsRead_ || accounts.ChangeCount() != accountsRead_) {
        conversionModes_.clear();
        for (int i = 0; i < accounts.Count(); ++i)
            conversionModes_ += std::to_string(settings.GetIntValue("ACCOUNT_PL_CONVERSION_RATE",
                                                                    accounts.Items(i).acct_id, 0)) +
                                '\x1f';
        settingsRead_ = settings.ChangeCount(); // after the reads: a missing setting was added
        accountsRead_ = accounts.ChangeCount();
    }
    addCount(accounts.ChangeCount());
    add(conversionModes_);
    addCount(CurrencyReferenceRatesContainer().ChangeCount());
    add(settings.GetSetting("DEFAULT_CURRENCY").Value);
    if (const TProgramOptions* options = ProgramOptions()) {
        add(options->DateFormat);
        add(options->TimeFormat);
    }
    add(Dictionary().GetText("TOpenPositionModelChartHint", ""));
    addCount(InstrumentContainer().LoadCount());
    addCount(DealingRatesContainer().LoadCount());
    return text;
}

bool TOpenPositionContainer::PlanValuation(std::unique_ptr<std::vector<TOpenPositionPtr>>& some) {
    TDealingRatesContainer& rates = DealingRatesContainer();
    std::string inputs = ValuationInputs();
    const bool all = valueAll_ || inputs != inputsRead_;
    // The pairs whose quotes moved (by instrument id) and their currencies, sorted; only trades
    // read them. The currencies are the pair models' own, listed until the next load.
    std::vector<int32_t> movedPairs;
    std::vector<std::string_view> movedCurrencies;
    if (!all && Count() > 0) {
        for (const TDealingRatesContainer::TMovedPair& mark : rates.MovedPairs()) {
            if (!mark.Moved())
                continue;
            const TDealingRatesModel& pair = *mark.Pair;
            movedPairs.push_back(InstrumentContainer().FindIdByName(pair.Ccy1 + "/" + pair.Ccy2));
            movedCurrencies.push_back(pair.Ccy1);
            movedCurrencies.push_back(pair.Ccy2);
        }
        const auto sortUnique = [](auto& list) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        };
        sortUnique(movedPairs);
        sortUnique(movedCurrencies);
    }
    rates.ClearMoved();
    const bool listChanged = changeCount_ != changeCountValued_;
    inputsRead_ = std::move(inputs);
    changeCountValued_ = changeCount_;
    valueAll_ = false;
    std::vector<TOpenPositionPtr> changed = std::move(changed_);
    std::unordered_set<const TOpenPositionModel*> changedSet = std::move(changedSet_);
    changed_.clear();
    changedSet_.clear();
    const bool changedDeleted = std::exchange(changedDeleted_, false);
    // A closed trade may have no other holder left: it is freed a slice a turn.
    ReleaseInSlices(std::move(lastValuation_.Removed));
    if (all)
        removed_.clear(); // the followers go over every trade: the groups drop theirs
    lastValuation_ = {all, {}, std::move(removed_)};
    removed_.clear();
    if (all) {
        some.reset();
        return true;
    }
    // Still listed (a deleted trade has left the set); a batch of new trades deleted none, and
    // tens of thousands of lookups in the set would cost more than their valuation.
    if (changedDeleted)
        std::erase_if(changed,
                      [&](const TOpenPositionPtr& trade) { return !changedSet.contains(trade.get()); });
    lastValuation_.QuotesOnly = !listChanged && changed.empty() && lastValuation_.Removed.empty();
    some = std::make_unique<std::vector<TOpenPositionPtr>>(std::move(changed));
    if (!movedPairs.empty()) {
        // A trade reads its own pair's quote, and converts from its second currency to its
        // account's through pairs holding one of the two.
        const auto moved = [&](const TOpenPositionModel& trade) {
            if (std::binary_search(movedPairs.begin(), movedPairs.end(), trade.InstrumentId))
                return true;
            if (trade.Ccy2 == trade.BaseCurrency)
                return false;
            return std::binary_search(movedCurrencies.begin(), movedCurrencies.end(), trade.Ccy2) ||
                   std::binary_search(movedCurrencies.begin(), movedCurrencies.end(), trade.BaseCurrency);
        };
        std::lock_guard guard(lock_);
        DropDeleted();
        for (const TOpenPositionPtr& trade : items_)
            if (!changedSet.contains(trade.get()) && moved(*trade))
                some->push_back(trade);
    }
    lastValuation_.Valued = *some;
    sums_.SortByPosition(lastValuation_.Valued);
    return listChanged || !some->empty();
}

TTradeValuation::TTradeValuation(TOpenPositionContainer& trades) : trades_(trades) {
    changed_ = trades_.PlanValuation(some_);
}

bool TTradeValuation::RunUntil(Clock::time_point deadline) {
    // The clock is read once a chunk: one trade's valuation is short beside a chunk.
    constexpr size_t Chunk = 64;
    if (!changed_)
        return true;
    bool worked = false;
    if (some_) {
        while (nextTrade_ < some_->size()) {
            if (worked && Clock::now() >= deadline)
                return false;
            worked = true;
            const size_t end = std::min(some_->size(), nextTrade_ + Chunk);
            for (; nextTrade_ < end; ++nextTrade_)
                trades_.ValueTrade(*(*some_)[nextTrade_]);
        }
    }
    // By position in the live list: a valuation waiting for its next step holds no trade, and
    // between steps only the next batch (which waits for this one) changes the list.
    while (!some_ && nextTrade_ < size_t(trades_.Count())) {
        if (worked && Clock::now() >= deadline)
            return false;
        worked = true;
        const size_t end = std::min(size_t(trades_.Count()), nextTrade_ + Chunk);
        for (; nextTrade_ < end; ++nextTrade_)
            if (const TOpenPositionPtr trade = trades_.GetItem(int(nextTrade_)))
                trades_.ValueTrade(*trade);
    }
    const auto& followers = trades_.followers_;
    if (nextFollower_ < followers.size()) {
        // A follower may be long: it is the only work of its step.
        if (!worked)
            followers[nextFollower_++]();
        return false;
    }
    if (nextFollower_ == followers.size()) {
        ++nextFollower_;
        trades_.lastValuation_.Valued.clear();
        ReleaseInSlices(std::move(trades_.lastValuation_.Removed));
    }
    return true;
}

void TOpenPositionContainer::ValueTrade(TOpenPositionModel& trade) {
    if (!Value(trade))
        WriteLog("Trade " + trade.TradeId + " of " + trade.Ccy1 + "/" + trade.Ccy2 +
                     " not valued: zero lot or point size",
                 LogName::ClientInternalError, LogLevel::Always, Now());
    sums_.Hold(trade);
}

bool TOpenPositionContainer::Value(TOpenPositionModel& trade) {
    SetOpenDateTexts(trade);
    const TAccountModel* account = AccountContainer().FindAccountById(trade.AccountId);
    if (!account)
        return true;
    trade.AccountNumber = account->acct_n;
    trade.BaseCurrency = account->base_currency;
    LinkOrders(trade, true);
    TakeCloseRate(trade);
    if (trade.CloseRate.empty())
        return true;
    trade.InstrumentId = InstrumentIdOf(trade);
    if (trade.InstrumentId == -1)
        trade.HasError = true;
    if (const TCurrencyReferenceRatesModel* ref =
            CurrencyReferenceRatesContainer().FindByCurrencies(trade.Ccy1, trade.Ccy2)) {
        const double lotSize = ref->LotSize * account->Ratio;
        if (lotSize == 0 || ref->PointSize == 0) {
            nets_.Hold(trade, std::nullopt);
            return false;
        }
        trade.Lots = trade.AmountValue / lotSize;
        nets_.Hold(trade, trade.AmountValue);
        double sign = trade.Ccy1 == ref->ContractCurrency ? -1 : 1;
        if (trade.Side == TTradeSide::Sell)
            sign = -sign;
        const double move = sign * (trade.OpenRateValue - trade.CloseRateValue);
        trade.PipPL = move / ref->PointSize * trade.AmountValue / lotSize;
        trade.PipPLText = FormatAmountShort(trade.PipPL);
        const double gross = move * trade.AmountValue;
        const int useBid = SettingsContainer().GetIntValue("ACCOUNT_PL_CONVERSION_RATE", trade.AccountId, 0);
        trade.GrossPL =
            gross * DealingRatesContainer().GetConversionRate(trade.Ccy2, trade.BaseCurrency, useBid, gross);
        trade.NetPL = trade.GrossPL + trade.CommValue + trade.InterestValue;
        trade.GrossPLText = FormatCurrencyAmount(trade.BaseCurrency, trade.GrossPL);
        trade.NetPLText = FormatCurrencyAmount(trade.BaseCurrency, trade.NetPL);
        trade.Comm = FormatCurrencyAmount(trade.BaseCurrency, trade.CommValue);
        trade.Interest = FormatCurrencyAmount(trade.BaseCurrency, trade.InterestValue);
    } else {
        nets_.Hold(trade, std::nullopt);
    }
    SetTradeChartTexts(trade, "TOpenPositionModelChartHint");
    return true;
}

void TOpenPositionContainer::NotifyChanged(int32_t eventCode) {
    if (ChangeHandler)
        ChangeHandler();
    if (SecondChangeHandler)
        SecondChangeHandler();
    waiters_.NotifyAll(this, eventCode);
}

std::vector<TOpenPositionPtr> TOpenPositionContainer::GetPositionsOfInstrument(int32_t instrumentId) const {
    std::vector<TOpenPositionPtr> result;
    std::lock_guard guard(lock_);
    DropDeleted();
    for (const TOpenPositionPtr& trade : items_)
        if (trade->InstrumentId == instrumentId)
            result.push_back(trade);
    return result;
}

std::vector<TOpenPositionPtr>
TOpenPositionContainer::GetSelectedPositionsOfInstrument(int32_t instrumentId) const {
    std::vector<TOpenPositionPtr> result = GetPositionsOfInstrument(instrumentId);
    std::erase_if(result, [](const TOpenPositionPtr& trade) {
        const TAccountModel* account = AccountContainer().FindAccountById(trade->AccountId);
        return !account || !account->Selected();
    });
    return result;
}

TOpenPositionContainer::SideLots TOpenPositionContainer::SumLots(const std::string& accountId,
                                                                 const std::string& ccy1,
                                                                 const std::string& ccy2,
                                                                 TTradeSide side) const {
    SideLots lots;
    std::lock_guard guard(lock_);
    DropDeleted();
    for (const TOpenPositionPtr& trade : items_) {
        if (trade->AccountId != accountId || trade->Ccy1 != ccy1 || trade->Ccy2 != ccy2)
            continue;
        (trade->Side == side ? lots.Same : lots.Opposite) += trade->Lots;
    }
    return lots;
}

TOpenPositionContainer::SideLots
TOpenPositionContainer::SumAmountsBySide(const TOpenPositionModel& trade) const {
    return SumLots(trade.AccountId, trade.Ccy1, trade.Ccy2, trade.Side);
}

TOpenPositionContainer& OpenPositionContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TOpenPositionContainer* container = new TOpenPositionContainer;
    return *container;
}

void CreateOpenPositionContainers() {
    static bool created = false;
    TOpenPositionContainer& trades = OpenPositionContainer();
    if (created)
        return;
    created = true;
    trades.AddValuationFollower([] { SummaryOpenPositionContainer().Refresh(); });
    trades.AddValuationFollower([] {
        const TOpenPositionContainer::TValuationChange& change = OpenPositionContainer().LastValuation();
        if (change.All)
            PAMOpenPositionContainer().Rebuild();
        else if (change.QuotesOnly)
            PAMOpenPositionContainer().Revalued();
        else
            PAMOpenPositionContainer().Update(change.Valued, change.Removed);
    });
}

} // namespace korvane

/*
 * Loads a "pairs" snapshot into one rate model and two offers (sell "S" and buy "B") per pair,
 * indexes them, and links each offer to the model of its currencies. Live quotes enter through an
 * offer's ApplyRate. It marks the pair in the container, which keeps the pair's earlier quote once
 * per mark round, then writes the pair's rate, direction, shown rate and time and notifies the
 * pair's listeners. Conversions use a pair directly or inverted, then go through the
 * "DEFAULT_CURRENCY" setting, then through any listed currency. Every change of the lists must be
 * followed by Reindex, which also raises the load count that tells kept pointers apart.
 */
#include "market/DealingRatesContainer.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyList.h"
#include "market/InstrumentContainer.h"
#include "market/LowestInstrumentId.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// A rate change at or below this size, either way, leaves the direction as it was: 1.10000 to
// 1.100000005 gives d = -5e-9, which is not below -1e-8.
constexpr double MoveThreshold = 1e-8;

} // namespace

// ---- TDealingRatesModel

TDealingRatesModel::TDealingRatesModel() {
    // The same attribute is bound twice, as text and as an integer; the integer drives the sorts
    // in OpenFromPairXML.
    TXMLStrValidator::Create(binding_, &SortOrderText, "sort_order");
    TXMLIntValidator::Create(binding_, &SortOrder, "sort_order");
    TXMLStrValidator::Create(binding_, &Ccy1, "ccy1");
    TXMLStrValidator::Create(binding_, &Ccy2, "ccy2");
    // The received texts are kept apart from the numeric rates so that a load that throws can
    // still show them.
    TXMLStrValidator::Create(binding_, &buyReceived_, "buy_rate");
    TXMLStrValidator::Create(binding_, &sellReceived_, "sell_rate");
    TXMLStrValidator::Create(binding_, &DateTimeText, "datetime");
    TXMLStrValidator::Create(binding_, &PointSizeText, "point_size");
    TXMLStrValidator::Create(binding_, &InstrumentIdText, "instrument_id");
}

void TDealingRatesModel::LoadFromPair(const pugi::xml_node& node) {
    try {
        // Throws on a missing attribute; the catch shows the texts bound so far and rethrows, so
        // the container logs the pair and sets its error flag.
        binding_.Apply(node);
    } catch (const std::exception&) {
        // The rates bound before the missing attribute show as received.
        BuyShown.SetText(buyReceived_);
        SellShown.SetText(sellReceived_);
        throw;
    }
    PointSize = RateTextToFloat(PointSizeText);

    // The datetime is server time in milliseconds; when it does not parse, QuoteTime keeps its
    // earlier value (0 for a new model).
    int64_t ms = 0;
    if (TryParseInt(DateTimeText, ms)) {
        QuoteTime = ServerTimeToDateTime(ms);
        TimeText = FormatDateTime("yyyymmddhhnnsszzz", QuoteTime);
    } else {
        TimeText = UnknownQuoteTimeText;
    }

    // The received rates get their side's shift and the instrument's digits. A rate that does
    // not parse is rejected: no rate, nothing shown.
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Ccy1, Ccy2);
    // On a parse failure the numeric rate keeps its earlier value (0 for a new model) and only the
    // shown rate is cleared.
    const auto load = [this, instrument](const char* attr, const std::string& text, TShownRate& shown,
                                         double& rate, TQuoteSide side) {
        double v = 0;
        if (!TryRateTextToFloat(text, v)) {
            LogBadRate("dealing pair " + Ccy1 + "/" + Ccy2 + " " + attr, text);
            shown.Clear();
            return;
        }
        rate = v + TraderRateShift(side, PointSize);
        shown.Set(rate, instrument);
    };
    // Sell is the bid side and buy is the ask side, so each rate gets its own side's trader shift.
    load("sell_rate", sellReceived_, SellShown, SellRate, TQuoteSide::Bid);
    load("buy_rate", buyReceived_, BuyShown, BuyRate, TQuoteSide::Ask);
}

// ---- TOfferModel

TOfferModel::TOfferModel() {
    TXMLStrValidator::Create(binding_, &OfferIdText, "sort_order");
    TXMLIntValidator::Create(binding_, &SortOrder, "sort_order");
    TXMLStrValidator::Create(binding_, &Ccy1, "ccy1");
    TXMLStrValidator::Create(binding_, &Ccy2, "ccy2");
    TXMLStrValidator::Create(binding_, &BuyRateText, "buy_rate");
    TXMLStrValidator::Create(binding_, &SellRateText, "sell_rate");
    TXMLStrValidator::Create(binding_, &PointSizeText, "point_size");
}

void TOfferModel::LoadFromPair(const pugi::xml_node& node, const std::string& side) {
    binding_.Apply(node);
    // Reset before the parse, so the id never carries over from an earlier load.
    OfferId = 0;
    TryParseInt(OfferIdText, OfferId);
    Side = side;
    PointSize = RateTextToFloat(PointSizeText);
    // Only "B" counts as buy; any other side text is treated as the sell (bid) side.
    const bool buy = side == "B";
    double v = 0;
    // A bad rate text is logged by the pair's rate model; the offer keeps no rate.
    if (TryRateTextToFloat(buy ? BuyRateText : SellRateText, v))
        Rate = v + TraderRateShift(buy ? TQuoteSide::Ask : TQuoteSide::Bid, PointSize);
}

void TOfferModel::ApplyRate(const std::string& rateText, const std::string& timeText, TDateTime quoteTime) {
    double rate = 0;
    if (!TryRateTextToFloat(rateText, rate)) {
        LogBadRate("quote " + Ccy1 + "/" + Ccy2 + " " + Side, rateText);
        return;
    }
    // InstrumentId is -1 when no instrument had these currencies at load; the lookup then decides
    // whether the shown rate changes.
    ApplyRate(rate, timeText, quoteTime, InstrumentContainer().FindById(InstrumentId));
}

void TOfferModel::ApplyRate(double rate, const std::string& timeText, TDateTime quoteTime,
                            const TInstrumentModel* own) {
    // The offer always keeps its rate, even when it has no pair model to pass it on to.
    Rate = rate;
    if (!PairModel)
        return;
    TDealingRatesModel& model = *PairModel;
    // Must come before any write to the pair, so that the kept quote is the one from before this
    // change.
    DealingRatesContainer().MarkMoving(model);
    const bool buy = Side == "B";
    double& current = buy ? model.BuyRate : model.SellRate;
    int32_t& direction = buy ? model.BuyDirection : model.SellDirection;
    // Example: current 1.2345 and new 1.2347 give d = -0.0002, so the direction becomes 1 (rose).
    const double d = current - rate;
    if (d > MoveThreshold)
        direction = -1;
    else if (d < -MoveThreshold)
        direction = 1;
    current = rate;
    if (own)
        (buy ? model.BuyShown : model.SellShown).Set(rate, own);
    model.TimeText = timeText;
    model.QuoteTime = quoteTime;
    model.NotifyChanged();
}

// ---- TDealingRatesContainer

void TDealingRatesContainer::Changed(int32_t code) {
    // The handler runs before the waiter list, so the grid sees the change first.
    if (ChangeHandler)
        ChangeHandler();
    waiters_.NotifyAll(this, code);
}

void TDealingRatesContainer::Clear() {
    moved_.clear(); // the marks point at the models going
    items_.clear();
    offers_.clear();
    Reindex();
}

void TDealingRatesContainer::Reindex() {
    // Raising the count tells holders of kept pointers that the lists or indexes changed.
    ++loads_;
    byInstrumentId_.Clear();
    byCurrencies_.Clear();
    offersByKey_.Clear();
    byInstrumentId_.Reserve(items_.size());
    byCurrencies_.Reserve(items_.size());
    offersByKey_.Reserve(offers_.size());
    for (const auto& item : items_) {
        // When keys repeat, Find answers with the entry added last, so list order decides which
        // duplicate wins.
        byInstrumentId_.AddLast({item->InstrumentIdText}, item.get());
        byCurrencies_.AddLast({item->Ccy1, item->Ccy2}, item.get());
    }
    for (const auto& offer : offers_)
        offersByKey_.AddLast({offer->Ccy1, offer->Ccy2, offer->Side}, offer.get());
}

bool TDealingRatesContainer::TMovedPair::Moved() const {
    // Exact comparison against the kept quote, so a pair that moved and came back counts as
    // unmoved.
    return Pair->SellRate != SellRate || Pair->BuyRate != BuyRate ||
           !Pair->SellShown.Key().ShowsAsIn(SellShown) || !Pair->BuyShown.Key().ShowsAsIn(BuyShown);
}

void TDealingRatesContainer::KeepBeforeMove(TDealingRatesModel& pair) {
    // Stamping the pair with the current round makes MarkMoving skip it until ClearMoved starts a
    // new round.
    pair.markRound_ = markRound_;
    moved_.push_back({&pair, pair.SellRate, pair.BuyRate, pair.SellShown.Key(), pair.BuyShown.Key()});
}

void TDealingRatesContainer::ClearMoved() {
    // Every stamp becomes stale at once. Models start at round 0 and the container at round 1, so
    // a new model is never taken for marked.
    ++markRound_;
    moved_.clear();
}

void TDealingRatesContainer::NotifyChanged() {
    Changed(WaiterRefreshed);
}

void TDealingRatesContainer::OpenFromPairXML(const pugi::xml_node& node) {
    // A new snapshot starts clean: an earlier bad one must not fail every later login.
    errorFlag_ = false;
    Clear();
    // Any other root leaves the container empty, with no error flag and no reload notification.
    if (std::string(node.name()) != "pairs")
        return;
    try {
        for (const pugi::xml_node& child : node.children("pair")) {
            // A pair whose offers fail is logged and gets no offers, but its rate model is still
            // built below.
            try {
                auto sell = std::make_unique<TOfferModel>();
                auto buy = std::make_unique<TOfferModel>();
                sell->LoadFromPair(child, "S");
                buy->LoadFromPair(child, "B");
                const TInstrumentModel* instrument =
                    InstrumentContainer().FindByCurrencies(sell->Ccy1, sell->Ccy2);
                sell->InstrumentId = buy->InstrumentId = instrument ? instrument->InstrumentId() : -1;
                offers_.push_back(std::move(sell));
                offers_.push_back(std::move(buy));
            } catch (const std::exception& e) {
                errorFlag_ = true;
                WriteLog(std::string("pair container error: ") + e.what(), LogName::ServerError,
                         LogLevel::Error, Now());
            }
            auto model = std::make_unique<TDealingRatesModel>();
            try {
                // A model that fails to load is kept with the fields bound before the failure.
                model->LoadFromPair(child);
            } catch (const std::exception& e) {
                errorFlag_ = true;
                WriteLog(std::string("pair container error: ") + e.what(), LogName::ServerError,
                         LogLevel::Always, Now());
            }
            int32_t id = 0;
            // A bad instrument id leaves the loop for the outer catch. The pairs read before it
            // stay, but they are not sorted and their offers are not linked, and no reload is
            // announced.
            if (!TryParseInt(model->InstrumentIdText, id))
                throw std::invalid_argument("bad instrument_id " + model->InstrumentIdText);
            // Only lowers the global value: ids 12 and then 5 leave it at most 5.
            SetLowestInstrumentId(std::min(LowestInstrumentId(), id));
            items_.push_back(std::move(model));
        }
    } catch (const std::exception&) {
        errorFlag_ = true;
        WriteLog("Error in TDealingRatesContainer.OpenFromPairXML", LogName::ClientInternalError,
                 LogLevel::Always, Now());
        Reindex(); // the pairs read so far stay and can be found
        return;
    }
    // Offers link to the last model of their currencies in document order, before the sort.
    Reindex();
    for (auto& offer : offers_)
        offer->PairModel = FindByCurrencies(offer->Ccy1, offer->Ccy2);
    // The comparator returns the difference of the sort orders as an int.
    SortList(offers_, [](const auto& a, const auto& b) { return a->SortOrder - b->SortOrder; });
    SortList(items_, [](const auto& a, const auto& b) { return a->SortOrder - b->SortOrder; });
    // The sort changed the list order, so the indexes are rebuilt to keep "last added wins" in
    // step with the sorted lists.
    Reindex();
    Changed(WaiterReloaded);
}

TDealingRatesModel* TDealingRatesContainer::FindByInstrumentId(std::string_view idText) const {
    return byInstrumentId_.Find({idText});
}

TDealingRatesModel* TDealingRatesContainer::FindByCurrencies(std::string_view ccy1,
                                                             std::string_view ccy2) const {
    return byCurrencies_.Find({ccy1, ccy2});
}

TOfferModel* TDealingRatesContainer::FindOffer(std::string_view ccy1, std::string_view ccy2,
                                               std::string_view side) const {
    TOfferModel* offer = offersByKey_.Find({ccy1, ccy2, side});
    // The reversed currencies keep the same side: ("JPY", "USD", "B") can find the buy offer of
    // USD/JPY.
    return offer ? offer : offersByKey_.Find({ccy2, ccy1, side});
}

double TDealingRatesContainer::DirectRate(const std::string& from, const std::string& to, bool bid) const {
    if (from == to)
        return 1;
    // For the pair as named, the bid is the model's sell rate and the ask is its buy rate.
    if (const TDealingRatesModel* m = FindByCurrencies(from, to))
        return bid ? m->SellRate : m->BuyRate;
    if (const TDealingRatesModel* m = FindByCurrencies(to, from)) {
        // A pair without a known rate converts nothing (rather than to infinity).
        const double rate = bid ? m->BuyRate : m->SellRate;
        return rate != 0 ? 1 / rate : 0;
    }
    return 0;
}

double TDealingRatesContainer::GetConversionRate(const std::string& from, const std::string& to, int useBid,
                                                 double amount) const {
    // An amount of 0 or below with useBid 0 takes the ask.
    const bool bid = amount > 0 || useBid != 0;
    // Any listed pair in either order is used directly, even when its rate is 0.
    if (from == to || FindByCurrencies(from, to) || FindByCurrencies(to, from))
        return DirectRate(from, to, bid);
    const std::string via = SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value;
    // An empty setting, or one equal to either end, gives no route and so 0.
    if (via.empty() || via == from || via == to)
        return 0;
    // A missing leg gives 0, so the product is 0 rather than a partial rate.
    return DirectRate(from, via, bid) * DirectRate(via, to, bid);
}

double TDealingRatesContainer::GetCrossRate(const std::string& from, const std::string& to, int useBid,
                                            double amount) const {
    // This already tries the default currency, so a cross below is only searched when that fails.
    const double direct = GetConversionRate(from, to, useBid, amount);
    if (direct != 0)
        return direct;
    const TCurrencyList& currencies = CurrencyList();
    // The first currency in list order with both legs known wins. Each leg may itself go through
    // the default currency, so a route can pass two intermediates.
    for (int i = 0; i < currencies.Count(); ++i) {
        const std::string& via = currencies.Items(i).Code;
        const double r1 = GetConversionRate(from, via, useBid, amount);
        // The second leg is only looked up when the first is known.
        const double r2 = r1 != 0 ? GetConversionRate(via, to, useBid, amount) : 0;
        if (r2 != 0)
            return r1 * r2;
    }
    return 0;
}

TDealingRatesContainer& DealingRatesContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TDealingRatesContainer* container = new TDealingRatesContainer;
    return *container;
}

void CreateDealingRatesContainer() {
    // Creates the instance during start-up, in start-up order.
    DealingRatesContainer();
}

} // namespace korvane

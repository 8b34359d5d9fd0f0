#pragma once
#include "core/DateTime.h"
#include "core/EventWaiterList.h"
#include "core/XMLValidator.h"
#include "market/ShownRate.h"
#include "market/TextKeyIndex.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TInstrumentModel;

// The live quote of one currency pair: bid ("S") and ask ("B") as numbers and as shown, the
// direction of the last move and the quote time. Every rate includes the trader shift of its side. Owned
// by the dealing-rates container; main thread. Its listeners hear 0xFFFF, the model as sender.
class TDealingRatesModel {
public:
    TDealingRatesModel();
    TDealingRatesModel(const TDealingRatesModel&) = delete;
    TDealingRatesModel& operator=(const TDealingRatesModel&) = delete;

    // Binds the required attributes of a "pair" element (throws on a missing one, leaving the
    // fields bound so far) and sets the shifted rates and their texts.
    void LoadFromPair(const pugi::xml_node& node);
    void NotifyChanged() { waiters_.NotifyAll(this, WaiterItemChanged); }
    TEventWaiterList& Waiters() { return waiters_; }

    // What every quote writes comes first, on as few cache lines as it can.
    double SellRate = 0;
    double BuyRate = 0;
    int32_t SellDirection = 0; // -1 fell, 1 rose, 0 before any move
    int32_t BuyDirection = 0;
    TDateTime QuoteTime = 0;
    TDateTime ReceiveTime = 0; // of the batch that carried the last update

private:
    friend class TDealingRatesContainer;
    // The container's round of marks that last listed it; beside what a quote writes.
    uint64_t markRound_ = 0;

public:
    TShownRate BuyShown;  // ask with the instrument's digits; empty until a rate is known
    TShownRate SellShown; // bid likewise
    std::string TimeText; // "yyyymmddhhnnsszzz" after a load, the update's "yyyymmddhhnnss" after

    std::string SortOrderText;
    std::string Ccy1, Ccy2;
    std::string DateTimeText;
    std::string PointSizeText;
    double PointSize = 0;
    std::string InstrumentIdText;
    int32_t SortOrder = 0;

private:
    TXMLValidatorList binding_;
    TEventWaiterList waiters_;
    std::string buyReceived_, sellReceived_;
};

// One side of a pair through which quote updates reach its rate model. Owned by the container.
class TOfferModel {
public:
    TOfferModel();
    TOfferModel(const TOfferModel&) = delete;
    TOfferModel& operator=(const TOfferModel&) = delete;

    // side "S" (sell, bid) or "B" (buy, ask).
    void LoadFromPair(const pugi::xml_node& node, const std::string& side);
    // Applies a new rate of this side (trader shift already included) to the pair model: rate,
    // direction (only on a move above 1e-8), the rate shown with the digits of the offer's own
    // instrument (own; an offer without one keeps its shown rate), time; then the model's
    // listeners hear 0xFFFF.
    void ApplyRate(double rate, const std::string& timeText, TDateTime quoteTime,
                   const TInstrumentModel* own);
    // The same from a received text, with the own instrument looked up; a text that does not
    // parse is logged and changes nothing.
    void ApplyRate(const std::string& rateText, const std::string& timeText, TDateTime quoteTime);

    // What every quote reads or writes comes first.
    std::string Side;
    double Rate = 0;
    TDealingRatesModel* PairModel = nullptr;
    int32_t InstrumentId = -1; // -1 when no instrument has these currencies

    std::string OfferIdText;
    std::string Ccy1, Ccy2;
    int32_t OfferId = 0;
    std::string SellRateText, BuyRateText;
    std::string PointSizeText;
    double PointSize = 0;
    int32_t SortOrder = 0;

private:
    TXMLValidatorList binding_;
};

// Live quotes per pair and their conversions between currencies. One global instance; main
// thread only. Listeners hear 2 after a load and 1 after NotifyChanged, the container as
// sender. The error flag tells the snapshot receiver that the last load failed. Lookups go
// through hash indexes rebuilt with every load: the currencies, side and instrument id text of
// a listed model or offer must not change.
class TDealingRatesContainer {
public:
    void Clear(); // rate models and offers
    // Lowers the global lowest instrument id while it reads; clears the error flag first.
    void OpenFromPairXML(const pugi::xml_node& node);
    void NotifyChanged();

    int Count() const { return static_cast<int>(items_.size()); }
    TDealingRatesModel& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    int OfferCount() const { return static_cast<int>(offers_.size()); }
    TOfferModel& Offers(int index) const { return *offers_[static_cast<size_t>(index)]; }
    // The last model with that instrument id text.
    TDealingRatesModel* FindByInstrumentId(std::string_view idText) const;
    // The last model with exactly these currencies in this order.
    TDealingRatesModel* FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const;
    // The last offer of (ccy1, ccy2, side), else the last of (ccy2, ccy1, side).
    TOfferModel* FindOffer(std::string_view ccy1, std::string_view ccy2, std::string_view side) const;

    // Factor that turns an amount in `from` into `to`: the bid when the amount is positive or
    // useBid is set, else the ask; through "DEFAULT_CURRENCY" when no pair links them; 0 when
    // no rate is known.
    double GetConversionRate(const std::string& from, const std::string& to, int useBid, double amount) const;
    // The same, searching every currency of the currency list for a cross when needed.
    double GetCrossRate(const std::string& from, const std::string& to, int useBid, double amount) const;

    bool ErrorFlag() const { return errorFlag_; }
    TEventWaiterList& Waiters() { return waiters_; }
    // Called before the listeners; the quotes grid sets it and clears it when destroyed.
    std::function<void()> ChangeHandler;

    // Grows with every change of the lists: a kept pointer to a model or offer is good while
    // the count it was taken at still holds.
    uint64_t LoadCount() const { return loads_; }

    // A pair's quote as it was before the first change since the marks were last cleared, so
    // that the trade valuation finds the pairs that moved without going over every pair.
    struct TMovedPair {
        TDealingRatesModel* Pair = nullptr;
        double SellRate = 0, BuyRate = 0;
        TShownRate::TKey SellShown, BuyShown; // small: a batch may mark every pair
        // Whether the pair's quote differs from the one kept (a move and back is none).
        bool Moved() const;
    };
    // Called by the quote path before it changes a pair's quote; keeps the quote once per pair
    // until ClearMoved.
    void MarkMoving(TDealingRatesModel& pair) {
        if (pair.markRound_ != markRound_)
            KeepBeforeMove(pair);
    }
    // The pairs marked since the last ClearMoved, in the order of their first change.
    const std::vector<TMovedPair>& MovedPairs() const { return moved_; }
    void ClearMoved();

private:
    void KeepBeforeMove(TDealingRatesModel& pair);

    uint64_t loads_ = 0;
    std::vector<TMovedPair> moved_;
    // A new round clears the marks without going back to the pairs.
    uint64_t markRound_ = 1;
    double DirectRate(const std::string& from, const std::string& to, bool bid) const;
    void Changed(int32_t code);
    void Reindex();

    std::vector<std::unique_ptr<TDealingRatesModel>> items_;
    std::vector<std::unique_ptr<TOfferModel>> offers_;
    bool errorFlag_ = false;
    TEventWaiterList waiters_;
    TTextKeyIndex<1, TDealingRatesModel> byInstrumentId_;
    TTextKeyIndex<2, TDealingRatesModel> byCurrencies_;
    TTextKeyIndex<3, TOfferModel> offersByKey_; // ccy1, ccy2, side
};

// The time text of a quote whose time does not parse.
inline constexpr const char* UnknownQuoteTimeText = "20000101101010123";

// The global instance lives from its first use to the end of the process; the start-up step
// CreateDealingRatesContainer makes that first use happen in start-up order, before anything asks for it.

TDealingRatesContainer& DealingRatesContainer();
void CreateDealingRatesContainer();

} // namespace korvane

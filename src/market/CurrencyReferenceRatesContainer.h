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
#include <unordered_map>
#include <vector>

namespace korvane {

class TDealingRatesModel;
class TInstrumentModel;
class TOfferModel;

// Where a pair's quotes go, kept on its reference record by the quote path instead of looked up
// by text for every quote. Good while the dealing rates' and the instruments' load counts are
// those it was taken at.
struct TQuoteLinks {
    TOfferModel* Sell = nullptr;
    TOfferModel* Buy = nullptr;
    const TInstrumentModel* Instrument = nullptr; // of the record's currencies
    const TInstrumentModel* SellOwn = nullptr;    // each offer's own instrument
    const TInstrumentModel* BuyOwn = nullptr;
    // Each offer's pair model: read with the offers, not after them.
    const TDealingRatesModel* SellModel = nullptr;
    const TDealingRatesModel* BuyModel = nullptr;
    uint64_t RatesLoad = UINT64_MAX;
    uint64_t InstrumentsLoad = UINT64_MAX;
};

// The reference record of one currency pair: current rates, the day's highs and lows per side,
// interests, lot size, contract currency, point size and last quote time. Every rate includes
// the trader shift of its side and is kept as the number it shows; a received text that is not
// a number is shown as it stands. Owned by the container; "pair" messages change it in place
// (main thread).
class TCurrencyReferenceRatesModel {
public:
    TCurrencyReferenceRatesModel();
    TCurrencyReferenceRatesModel(const TCurrencyReferenceRatesModel&) = delete;
    TCurrencyReferenceRatesModel& operator=(const TCurrencyReferenceRatesModel&) = delete;

    // Binds the seventeen required attributes of a "pair" element (throws on a missing one,
    // leaving the fields bound so far) and derives the shifted, formatted rates.
    void LoadFromPair(const pugi::xml_node& node);

    // What every quote reads or writes comes first, on as few cache lines as it can.
    TQuoteLinks QuoteLinks;
    double PointSize = 0;
    TShownRate BuyShown{"0"};   // current ask
    TShownRate SellShown{"0"};  // current bid
    std::string TimeText = "0"; // "hh:nn:ss" of the last quote

    std::string Ccy1, Ccy2;
    std::string SortOrderText = "0";
    TShownRate DisplayHigh{"0"};
    TShownRate DisplayLow{"0"};
    std::string LotSizeText = "0";
    std::string ContractCurrency = "0";
    std::string PointSizeText = "0";
    std::string LeftInterest = "0";  // of ccy1, shown on the sell side
    std::string RightInterest = "0"; // of ccy2, shown on the buy side
    std::string BuyRateText, SellRateText;
    std::string DateTimeText; // server milliseconds
    TDateTime QuoteTime = 0;
    TShownRate HighBuy, HighSell, LowBuy, LowSell;
    int32_t LotSize = 0;
    int32_t SortOrder = 0;
    int32_t InstrumentId = 0; // 0 when no instrument has these currencies
    std::string InstrumentIdText = "0";

private:
    // Shows each received rate text as it stands.
    void ShowReceived();

    TXMLValidatorList binding_;
    // The received rate texts.
    std::string lastBuy_ = "0", lastSell_ = "0", highBuy_, highSell_, lowBuy_, lowSell_;
};

// Reference records of the last snapshot in document order. One global instance; main thread
// only. Listeners hear 3 when cleared, 2 after a load, 1 after NotifyChanged; the sender is the
// container. The error flag tells the snapshot receiver that the last load failed. Lookups go
// through hash indexes filled as records are appended: a listed record's currencies and
// instrument id must not change.
class TCurrencyReferenceRatesContainer {
public:
    void Clear();
    // Clears, then reads the "pair" children; the error flag is cleared first.
    void OpenFromXML(const pugi::xml_node& node);
    void NotifyChanged();

    int Count() const { return static_cast<int>(items_.size()); }
    TCurrencyReferenceRatesModel& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    // The first record with exactly these currencies, id or id text (the id in decimal: "07"
    // finds none).
    TCurrencyReferenceRatesModel* FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const;
    TCurrencyReferenceRatesModel* FindByInstrumentId(int32_t id) const {
        if (id >= 0 && static_cast<size_t>(id) < byDenseId_.size())
            return byDenseId_[static_cast<size_t>(id)];
        return id >= 0 && id < DenseIds ? nullptr : FindBySparseId(id);
    }
    TCurrencyReferenceRatesModel* FindByInstrumentIdText(std::string_view idText) const;

    bool ErrorFlag() const { return errorFlag_; }
    TEventWaiterList& Waiters() { return waiters_; }
    // Called before the listeners; the quotes grid sets it and clears it when destroyed.
    std::function<void()> ChangeHandler;
    // Grows when a record is added and with Clear: a record's currencies, contract currency,
    // lot and point size change only then ("pair" messages change its rates alone).
    uint64_t ChangeCount() const { return changes_; }

private:
    void Changed(int32_t code);

    void Append(std::unique_ptr<TCurrencyReferenceRatesModel> record);
    TCurrencyReferenceRatesModel* FindBySparseId(int32_t id) const;

    std::vector<std::unique_ptr<TCurrencyReferenceRatesModel>> items_;
    bool errorFlag_ = false;
    uint64_t changes_ = 0;
    TEventWaiterList waiters_;
    TTextKeyIndex<2, TCurrencyReferenceRatesModel> byCurrencies_;
    // Ids below DenseIds (all that servers send) index a vector: found per quote without hashing.
    static constexpr int32_t DenseIds = 1 << 16;
    std::vector<TCurrencyReferenceRatesModel*> byDenseId_;
    std::unordered_map<int32_t, TCurrencyReferenceRatesModel*> byInstrumentId_;
};

// The global instance lives from its first use to the end of the process; the start-up step
// CreateReferenceRatesContainer makes that first use happen in start-up order, before anything asks for it.
TCurrencyReferenceRatesContainer& CurrencyReferenceRatesContainer();
void CreateReferenceRatesContainer();

} // namespace korvane

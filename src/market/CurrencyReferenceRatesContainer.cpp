/*
 * Loads the reference records of currency pairs from the "pair" elements of a snapshot and keeps
 * them indexed by currency pair and by instrument id. OpenFromXML clears the container and builds
 * one model per element through LoadFromPair. It then checks the lot and point size and hands the
 * record to Append, which fills the pair index, a vector for small non-negative ids and a hash map
 * for the other ids. LoadFromPair binds the attribute texts, adds the trader shift of the side to
 * each rate that parses, and formats it with the instrument found for the pair. Listeners hear of
 * a load or refresh through Changed, which runs ChangeHandler first; Clear notifies them directly,
 * without ChangeHandler.
 */
#include "market/CurrencyReferenceRatesContainer.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <climits>
#include <cmath>

namespace korvane {

// Each attribute name is tied to the text field that binding_.Apply in LoadFromPair fills from it.
TCurrencyReferenceRatesModel::TCurrencyReferenceRatesModel() {
    TXMLStrValidator::Create(binding_, &Ccy1, "ccy1");
    TXMLStrValidator::Create(binding_, &Ccy2, "ccy2");
    TXMLStrValidator::Create(binding_, &SortOrderText, "sort_order");
    TXMLStrValidator::Create(binding_, &lastBuy_, "last_buy_rate");
    TXMLStrValidator::Create(binding_, &lastSell_, "last_sell_rate");
    TXMLStrValidator::Create(binding_, &LotSizeText, "lot_size");
    TXMLStrValidator::Create(binding_, &ContractCurrency, "ccy_contract");
    TXMLStrValidator::Create(binding_, &PointSizeText, "point_size");
    TXMLStrValidator::Create(binding_, &LeftInterest, "left_intr");
    TXMLStrValidator::Create(binding_, &RightInterest, "right_intr");
    TXMLStrValidator::Create(binding_, &BuyRateText, "buy_rate");
    TXMLStrValidator::Create(binding_, &SellRateText, "sell_rate");
    TXMLStrValidator::Create(binding_, &DateTimeText, "datetime");
    TXMLStrValidator::Create(binding_, &highBuy_, "high_buy_rate");
    TXMLStrValidator::Create(binding_, &highSell_, "high_sell_rate");
    TXMLStrValidator::Create(binding_, &lowBuy_, "low_buy_rate");
    TXMLStrValidator::Create(binding_, &lowSell_, "low_sell_rate");
}

// Called before any shifting, so a rate whose text then fails to parse keeps showing its received
// text.
void TCurrencyReferenceRatesModel::ShowReceived() {
    BuyShown.SetText(lastBuy_);
    SellShown.SetText(lastSell_);
    HighBuy.SetText(highBuy_);
    HighSell.SetText(highSell_);
    LowBuy.SetText(lowBuy_);
    LowSell.SetText(lowSell_);
}

void TCurrencyReferenceRatesModel::LoadFromPair(const pugi::xml_node& node) {
    try {
        binding_.Apply(node);
    } catch (const std::exception&) {
        // Rethrown so that OpenFromXML logs the failure and sets the error flag; the record can
        // still be appended there if its lot and point size parse.
        ShowReceived(); // the rates bound before the missing attribute
        throw;
    }
    ShowReceived();
    // Without an instrument the id is 0 and the rates are formatted with a null instrument.
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Ccy1, Ccy2);
    InstrumentId = instrument ? instrument->InstrumentId() : 0;
    InstrumentIdText = std::to_string(InstrumentId);
    PointSize = 0;
    TryRateTextToFloat(PointSizeText, PointSize);

    // The High and Low columns keep the received texts of a pair without an instrument: there
    // are no digits to show them with.
    const TShownRate receivedHigh = HighBuy;
    const TShownRate receivedLow = LowSell;
    const double sellShift = TraderRateShift(TQuoteSide::Bid, PointSize);
    const double buyShift = TraderRateShift(TQuoteSide::Ask, PointSize);
    // Each rate gets its side's shift and the instrument's digits; one that does not parse is
    // logged and keeps the text it had, never shown as a shifted 0.
    const auto shifted = [this, instrument, sellShift, buyShift](const char* attr, const std::string& text,
                                                                 TShownRate& shown, TQuoteSide side) {
        double v = 0;
        if (!TryRateTextToFloat(text, v)) {
            LogBadRate("reference pair " + Ccy1 + "/" + Ccy2 + " " + attr, text);
            return false;
        }
        shown.Set(v + (side == TQuoteSide::Bid ? sellShift : buyShift), instrument);
        return true;
    };
    // Only a rate that parsed has its text replaced by the shifted, formatted one.
    if (shifted("buy_rate", BuyRateText, BuyShown, TQuoteSide::Ask))
        BuyRateText = BuyShown.Text();
    if (shifted("sell_rate", SellRateText, SellShown, TQuoteSide::Bid))
        SellRateText = SellShown.Text();
    shifted("high_sell_rate", highSell_, HighSell, TQuoteSide::Bid);
    shifted("low_sell_rate", lowSell_, LowSell, TQuoteSide::Bid);
    shifted("high_buy_rate", highBuy_, HighBuy, TQuoteSide::Ask);
    shifted("low_buy_rate", lowBuy_, LowBuy, TQuoteSide::Ask);
    // The High column follows the ask and the Low column the bid, as "pair" messages set them.
    DisplayHigh = instrument ? HighBuy : receivedHigh;
    DisplayLow = instrument ? LowSell : receivedLow;

    int64_t ms = 0;
    // A datetime that is not an integer gives a quote time of 0, which is then formatted as
    // TimeText all the same.
    QuoteTime = TryParseInt(DateTimeText, ms) ? ServerTimeToDateTime(ms) : 0;
    TimeText = FormatDateTime("hh:nn:ss", QuoteTime);
    TryParseInt(SortOrderText, SortOrder); // left as it was when not an integer
}

// ---- TCurrencyReferenceRatesContainer

void TCurrencyReferenceRatesContainer::Changed(int32_t code) {
    if (ChangeHandler)
        ChangeHandler();
    // Waiters hear the code after ChangeHandler has run.
    waiters_.NotifyAll(this, code);
}

void TCurrencyReferenceRatesContainer::Clear() {
    // Bumping the count tells holders of ChangeCount that the records they linked to are gone.
    ++changes_;
    items_.clear();
    byCurrencies_.Clear();
    byDenseId_.clear();
    byInstrumentId_.clear();
    waiters_.NotifyAll(this, WaiterCleared);
}

void TCurrencyReferenceRatesContainer::NotifyChanged() {
    Changed(WaiterRefreshed);
}

void TCurrencyReferenceRatesContainer::OpenFromXML(const pugi::xml_node& node) {
    // A new snapshot starts clean: an earlier bad one must not fail every later login.
    errorFlag_ = false;
    // Clearing first means a failed load leaves only the records appended before the failure.
    Clear();
    try {
        for (const pugi::xml_node& child : node.children("pair")) {
            auto record = std::make_unique<TCurrencyReferenceRatesModel>();
            // A bad record is logged and flagged here but not dropped; only the two checks below
            // abort the load.
            try {
                record->LoadFromPair(child);
            } catch (const std::exception& e) {
                errorFlag_ = true;
                WriteLog(std::string("pair container error: ") + e.what(), LogName::ServerError,
                         LogLevel::Always, Now());
            }
            double lotSize = 0;
            // lot_size must parse and fit in int32 by magnitude; "2.5" is stored as 2 and "3.5" as
            // 4.
            if (!TryRateTextToFloat(record->LotSizeText, lotSize) || std::fabs(lotSize) > INT32_MAX)
                throw std::invalid_argument("bad lot_size " + record->LotSizeText);
            // point_size is parsed again into the record; a failure stops the whole load.
            if (!TryRateTextToFloat(record->PointSizeText, record->PointSize))
                throw std::invalid_argument("bad point_size " + record->PointSizeText);
            record->LotSize = static_cast<int32_t>(std::nearbyint(lotSize)); // ties to even
            Append(std::move(record));
        }
    } catch (const std::exception&) {
        errorFlag_ = true;
        WriteLog("Error in TCurrencyReferenceRatesContainer.OpenFromXML", LogName::ClientInternalError,
                 LogLevel::Always, Now());
        return;
    }
    Changed(WaiterReloaded);
}

void TCurrencyReferenceRatesContainer::Append(std::unique_ptr<TCurrencyReferenceRatesModel> record) {
    ++changes_;
    TCurrencyReferenceRatesModel* r = record.get();
    items_.push_back(std::move(record));
    // The pair index is filled before the id indexes; a listed record's currencies must not change
    // afterwards.
    byCurrencies_.AddFirst({r->Ccy1, r->Ccy2}, r);
    const int32_t id = r->InstrumentId;
    // Ids 0 to 65535 index byDenseId_; the first record with an id keeps its slot. Records without
    // an instrument have id 0, so slot 0 holds the first of them. Ids such as -1 or 70000 go to
    // the map, where try_emplace also keeps the first one.
    if (id >= 0 && id < DenseIds) {
        if (static_cast<size_t>(id) >= byDenseId_.size())
            byDenseId_.resize(static_cast<size_t>(id) + 1, nullptr);
        if (!byDenseId_[static_cast<size_t>(id)])
            byDenseId_[static_cast<size_t>(id)] = r;
    } else {
        byInstrumentId_.try_emplace(id, r);
    }
}

TCurrencyReferenceRatesModel*
TCurrencyReferenceRatesContainer::FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const {
    return byCurrencies_.Find({ccy1, ccy2});
}

TCurrencyReferenceRatesModel* TCurrencyReferenceRatesContainer::FindBySparseId(int32_t id) const {
    const auto it = byInstrumentId_.find(id);
    return it == byInstrumentId_.end() ? nullptr : it->second;
}

TCurrencyReferenceRatesModel*
TCurrencyReferenceRatesContainer::FindByInstrumentIdText(std::string_view idText) const {
    // A record's id text is its id in decimal: no sign, no leading zero.
    if (idText.empty() || idText[0] == '+' || (idText.size() > 1 && idText[0] == '0') ||
        (idText.size() > 1 && idText[0] == '-' && idText[1] == '0'))
        return nullptr;
    int32_t id = 0;
    return TryParseInt(idText, id) ? FindByInstrumentId(id) : nullptr;
}

TCurrencyReferenceRatesContainer& CurrencyReferenceRatesContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TCurrencyReferenceRatesContainer* container = new TCurrencyReferenceRatesContainer;
    return *container;
}

void CreateReferenceRatesContainer() {
    // The call only forces construction of the instance.
    CurrencyReferenceRatesContainer();
}

} // namespace korvane

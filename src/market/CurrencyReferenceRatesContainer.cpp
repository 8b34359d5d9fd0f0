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

TCurrencyReferenceRatesModel::TCurrencyReferenceRatesModel() {
    TXMLStrValidator::Create(binding_, &Ccy1, "ccy1");
    TXMLStrValidator::Create(binding_, &Ccy2, "ccy2");
    TXMLStrValidator::Create(binding_, &SortOrderText, "sort_order");
    TXMLStrValidator::Create(binding_, &BuyText, "last_buy_rate");
    TXMLStrValidator::Create(binding_, &SellText, "last_sell_rate");
    TXMLStrValidator::Create(binding_, &LotSizeText, "lot_size");
    TXMLStrValidator::Create(binding_, &ContractCurrency, "ccy_contract");
    TXMLStrValidator::Create(binding_, &PointSizeText, "point_size");
    TXMLStrValidator::Create(binding_, &LeftInterest, "left_intr");
    TXMLStrValidator::Create(binding_, &RightInterest, "right_intr");
    TXMLStrValidator::Create(binding_, &BuyRateText, "buy_rate");
    TXMLStrValidator::Create(binding_, &SellRateText, "sell_rate");
    TXMLStrValidator::Create(binding_, &DateTimeText, "datetime");
    TXMLStrValidator::Create(binding_, &HighBuy, "high_buy_rate");
    TXMLStrValidator::Create(binding_, &HighSell, "high_sell_rate");
    TXMLStrValidator::Create(binding_, &LowBuy, "low_buy_rate");
    TXMLStrValidator::Create(binding_, &LowSell, "low_sell_rate");
}

void TCurrencyReferenceRatesModel::LoadFromPair(const pugi::xml_node& node) {
    binding_.Apply(node);
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(Ccy1, Ccy2);
    InstrumentId = instrument ? instrument->InstrumentId() : 0;
    InstrumentIdText = std::to_string(InstrumentId);
    PointSize = 0;
    TryRateTextToFloat(PointSizeText, PointSize);

    // The High and Low columns keep the received texts of a pair without an instrument: there
    // are no digits to format them with.
    const std::string receivedHigh = HighBuy;
    const std::string receivedLow = LowSell;
    const double sellShift = TraderRateShift('S', PointSize);
    const double buyShift = TraderRateShift('B', PointSize);
    // Each rate gets its side's shift and the instrument's digits; one that does not parse is
    // logged and keeps the text it had, never shown as a shifted 0.
    const auto shifted = [this, sellShift, buyShift](const char* attr, std::string& text, char side) {
        double v = 0;
        if (!TryRateTextToFloat(text, v)) {
            LogBadRate("reference pair " + Ccy1 + "/" + Ccy2 + " " + attr, text);
            return false;
        }
        text = FormatRateByCurrencies(Ccy1, Ccy2, v + (side == 'S' ? sellShift : buyShift));
        return true;
    };
    if (shifted("buy_rate", BuyRateText, 'B'))
        BuyText = BuyRateText;
    if (shifted("sell_rate", SellRateText, 'S'))
        SellText = SellRateText;
    shifted("high_sell_rate", HighSell, 'S');
    shifted("low_sell_rate", LowSell, 'S');
    shifted("high_buy_rate", HighBuy, 'B');
    shifted("low_buy_rate", LowBuy, 'B');
    // The High column follows the ask and the Low column the bid, as "pair" messages set them.
    DisplayHigh = instrument ? HighBuy : receivedHigh;
    DisplayLow = instrument ? LowSell : receivedLow;

    int64_t ms = 0;
    QuoteTime = TryParseInt(DateTimeText, ms) ? ServerTimeToDateTime(ms) : 0;
    TimeText = FormatDateTime("hh:nn:ss", QuoteTime);
    TryParseInt(SortOrderText, SortOrder); // left as it was when not an integer
}

// ---- TCurrencyReferenceRatesContainer

void TCurrencyReferenceRatesContainer::Changed(int32_t code) {
    if (ChangeHandler)
        ChangeHandler();
    waiters_.NotifyAll(this, code);
}

void TCurrencyReferenceRatesContainer::Clear() {
    items_.clear();
    byCurrencies_.Clear();
    byInstrumentId_.clear();
    byInstrumentIdText_.Clear();
    waiters_.NotifyAll(this, WaiterCleared);
}

void TCurrencyReferenceRatesContainer::NotifyChanged() {
    Changed(WaiterRefreshed);
}

void TCurrencyReferenceRatesContainer::OpenFromXML(const pugi::xml_node& node) {
    // A new snapshot starts clean: an earlier bad one must not fail every later login.
    errorFlag_ = false;
    Clear();
    try {
        for (const pugi::xml_node& child : node.children("pair")) {
            auto record = std::make_unique<TCurrencyReferenceRatesModel>();
            try {
                record->LoadFromPair(child);
            } catch (const std::exception& e) {
                errorFlag_ = true;
                WriteLog(std::string("pair container error: ") + e.what(), LogName::ServerError,
                         LogLevel::Always, Now());
            }
            double lotSize = 0;
            if (!TryRateTextToFloat(record->LotSizeText, lotSize) || std::fabs(lotSize) > INT32_MAX)
                throw std::invalid_argument("bad lot_size " + record->LotSizeText);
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
    TCurrencyReferenceRatesModel* r = record.get();
    items_.push_back(std::move(record));
    byCurrencies_.AddFirst({r->Ccy1, r->Ccy2}, r);
    byInstrumentId_.try_emplace(r->InstrumentId, r);
    byInstrumentIdText_.AddFirst({r->InstrumentIdText}, r);
}

TCurrencyReferenceRatesModel*
TCurrencyReferenceRatesContainer::FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const {
    return byCurrencies_.Find({ccy1, ccy2});
}

TCurrencyReferenceRatesModel* TCurrencyReferenceRatesContainer::FindByInstrumentId(int32_t id) const {
    const auto it = byInstrumentId_.find(id);
    return it == byInstrumentId_.end() ? nullptr : it->second;
}

TCurrencyReferenceRatesModel*
TCurrencyReferenceRatesContainer::FindByInstrumentIdText(std::string_view idText) const {
    return byInstrumentIdText_.Find({idText});
}

TCurrencyReferenceRatesContainer& CurrencyReferenceRatesContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TCurrencyReferenceRatesContainer* container = new TCurrencyReferenceRatesContainer;
    return *container;
}

void CreateReferenceRatesContainer() {
    CurrencyReferenceRatesContainer();
}

} // namespace korvane

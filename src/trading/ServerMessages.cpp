// The message base, "offer" and "pair".
#include "trading/ServerMessages.h"

#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/HiLowContainer.h"
#include "market/InstrumentContainer.h"
#include "market/LiveRateListener.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "trading/AttributeTable.h"
#include "trading/TradingServices.h"
#include "trading/TradingSystemsSet.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace korvane {

TServerMsg::TServerMsg(const pugi::xml_node& node) {
    if (const pugi::xml_attribute id = node.attribute("id")) {
        if (!TryParseInt(std::string_view(id.value()), MessageId))
            throw std::invalid_argument("'" + std::string(id.value()) + "' is not a valid integer value");
    }
}

// ---- offer ----

namespace {

// Two or four characters of "yyyymmddhhnnss" from the 0-based `from`; 0 when not a number.
int TimePart(const std::string& text, size_t from, size_t count) {
    int value = 0;
    if (from < text.size() && TryParseInt(std::string_view(text).substr(from, count), value))
        return value;
    return 0;
}

} // namespace

TOfferSrvmsg::TOfferSrvmsg(const pugi::xml_node& node)
    : TServerMsg(node), Act(node.attribute("act").value()), RateText(node.attribute("rate").value()),
      TimeText(node.attribute("time").value()) {
    const std::string idText = node.attribute("offer_id").value();
    if (!idText.empty() && !TryParseInt(std::string_view(idText), OfferId))
        throw std::invalid_argument("'" + idText + "' is not a valid integer value");
    if (!RateText.empty() && !TryRateTextToFloat(RateText, Rate))
        throw std::invalid_argument("'" + RateText + "' is not a valid floating point value");
    if (!TimeText.empty())
        Time = EncodeDateTime(TimePart(TimeText, 0, 4), TimePart(TimeText, 4, 2), TimePart(TimeText, 6, 2),
                              TimePart(TimeText, 8, 2), TimePart(TimeText, 10, 2), TimePart(TimeText, 12, 2));
}

// ---- pair ----

TPairSrvmsg::TPairSrvmsg(const pugi::xml_node& node, TDateTime receiveTime)
    : ReceiveTime(receiveTime) {
    static const std::pair<std::string_view, const char* TPairSrvmsg::*> fields[] = {
        {"act", &TPairSrvmsg::Act},
        {"instrument_id", &TPairSrvmsg::InstrumentId},
        {"time", &TPairSrvmsg::Time},
        {"sort_order", &TPairSrvmsg::SortOrder},
        {"ext_buy_rate", &TPairSrvmsg::ExtBuyRate},
        {"ext_sell_rate", &TPairSrvmsg::ExtSellRate},
        {"last_buy_rate", &TPairSrvmsg::LastBuyRate},
        {"last_sell_rate", &TPairSrvmsg::LastSellRate},
        {"datetime", &TPairSrvmsg::DateTime},
        {"buy_rate", &TPairSrvmsg::BuyRate},
        {"sell_rate", &TPairSrvmsg::SellRate},
        {"left_intr", &TPairSrvmsg::LeftInterest},
        {"right_intr", &TPairSrvmsg::RightInterest},
        {"low_rate", &TPairSrvmsg::LowRate},
        {"high_rate", &TPairSrvmsg::HighRate},
        {"high_buy_rate", &TPairSrvmsg::HighBuyRate},
        {"high_sell_rate", &TPairSrvmsg::HighSellRate},
        {"low_buy_rate", &TPairSrvmsg::LowBuyRate},
        {"low_sell_rate", &TPairSrvmsg::LowSellRate},
    };
    static const TAttributeTable table(fields);
    table.Read(node, *this);
}

namespace {

double ShiftedRate(const char* text, double shift) {
    double value = 0;
    if (!TryParsePlainDecimal(text, value)) // the usual form, read in line
        TryRateTextToFloat(text, value);     // a rate that does not parse counts as 0
    return value + shift;
}

// The record of an instrument id text; ids as the server writes them are read in line.
TCurrencyReferenceRatesModel* RecordOf(const char* idText) {
    int64_t id = 0;
    // A record's id text has no leading zero: those take the general lookup, which refuses them.
    if (idText[0] != '0' && TryParseDigits(idText, id) && id <= INT32_MAX)
        return CurrencyReferenceRatesContainer().FindByInstrumentId(static_cast<int32_t>(id));
    return CurrencyReferenceRatesContainer().FindByInstrumentIdText(idText);
}

bool Present(const char* text) {
    return *text != '\0';
}

// The settings every quote reads, read again only after the settings changed (main thread).
struct TQuoteSettings {
    uint64_t Version = UINT64_MAX;
    int DayStatus = 0;
    double SellShift = 0; // in points
    double BuyShift = 0;
};

const TQuoteSettings& QuoteSettings() {
    static TQuoteSettings settings;
    TSettingsContainer& container = SettingsContainer();
    if (settings.Version != container.ChangeCount()) {
        settings.DayStatus = container.GetIntValue("TRADING_DAY_STATUS", "", 0);
        settings.SellShift = container.GetSetting("TRADER_SELL_RATE_SHIFT").AsFloat(0);
        settings.BuyShift = container.GetSetting("TRADER_BUY_RATE_SHIFT").AsFloat(0);
        settings.Version = container.ChangeCount(); // after the reads: a missing one was added
    }
    return settings;
}

const TQuoteLinks& LinksOf(TCurrencyReferenceRatesModel& record) {
    TQuoteLinks& links = record.QuoteLinks;
    const TDealingRatesContainer& rates = DealingRatesContainer();
    const TInstrumentContainer& instruments = InstrumentContainer();
    if (links.RatesLoad != rates.LoadCount() || links.InstrumentsLoad != instruments.LoadCount()) {
        links.Instrument = instruments.FindByCurrencies(record.Ccy1, record.Ccy2);
        links.Sell = rates.FindOffer(record.Ccy1, record.Ccy2, "S");
        links.Buy = rates.FindOffer(record.Ccy1, record.Ccy2, "B");
        links.SellOwn = links.Sell ? instruments.FindById(links.Sell->InstrumentId) : nullptr;
        links.BuyOwn = links.Buy ? instruments.FindById(links.Buy->InstrumentId) : nullptr;
        links.SellModel = links.Sell ? links.Sell->PairModel : nullptr;
        links.BuyModel = links.Buy ? links.Buy->PairModel : nullptr;
        links.RatesLoad = rates.LoadCount();
        links.InstrumentsLoad = instruments.LoadCount();
    }
    return links;
}

// Asks for what a quote writes before it is needed: with many pairs it has left the caches,
// and fetched one after another each piece would hold the quote up in turn.
void FetchAhead(const TQuoteLinks& links) {
    for (const void* p : {static_cast<const void*>(links.Sell), static_cast<const void*>(links.Buy),
                          static_cast<const void*>(links.SellModel), static_cast<const void*>(links.BuyModel),
                          static_cast<const void*>(links.Instrument)})
        __builtin_prefetch(p, 1); // never faults, null included
}

// One side's tick through the whole chain: its offer, the charts, the trading systems, the tick
// and candle storage, the highs and lows.
void ApplySide(const TQuoteLinks& links, TQuoteSide side, double rate, TDateTime time,
               const std::string& timeText, TDateTime receiveTime) {
    const bool bid = side == TQuoteSide::Bid;
    TOfferModel* offer = bid ? links.Sell : links.Buy;
    if (!offer)
        return;
    if (offer->PairModel)
        offer->PairModel->ReceiveTime = receiveTime;
    offer->ApplyRate(rate, timeText, time, bid ? links.SellOwn : links.BuyOwn);
    const int32_t id = offer->InstrumentId;
    if (id < 0)
        return;
    if (ILiveRateListener* charts = Seam<ILiveRateListener>())
        charts->NewRate(id, side, time, rate);
    if (ITradingSystemsSet* systems = Seam<ITradingSystemsSet>())
        systems->FeedTick(id, side, time, rate);
    if (TTicCandleStorage* storage = TicCandleStorage())
        storage->ProcessNewTick(id, side, time, rate);
    try {
        HiLowContainer().ProcessNewTick(id, side, time, rate);
    } catch (const std::exception&) {
        WriteLog("error IN HiLowContainer.ProcessNewTick", "HiLowContainerError", LogLevel::Error,
                 ServerNow());
    }
}

// The clock and stamp texts of a quote time. Quotes of a batch mostly fall in the same second,
// so the texts of the last second are kept and reused (main thread).
struct TQuoteTimeTexts {
    // The span of the time in milliseconds that rounds into the kept second; empty at first.
    double From = 0, To = 0;
    std::string Clock; // "hh:nn:ss"
    std::string Stamp; // "yyyymmddhhnnss"
};

const TQuoteTimeTexts& QuoteTimeTexts(TDateTime time) {
    static TQuoteTimeTexts texts;
    const double ms = time * 86'400'000.0;
    if (ms >= texts.From && ms < texts.To)
        return texts;
    // The second the formatting shows: the time rounded to the millisecond, then floored.
    const int64_t rounded = std::llround(ms);
    const int64_t second = rounded >= 0 ? rounded / 1000 : -((-rounded + 999) / 1000);
    texts.Clock = FormatDateTime("hh:nn:ss", time);
    texts.Stamp = FormatDateTime("yyyymmddhhnnss", time);
    // Rounding goes half away from zero, so the span is exact for positive seconds only.
    const double start = static_cast<double>(second) * 1000;
    texts.From = second > 0 ? start - 0.5 : 0;
    texts.To = second > 0 ? start + 999.5 : 0;
    return texts;
}

} // namespace

void TPairSrvmsg::Apply() {
    const TQuoteSettings& settings = QuoteSettings();
    if (settings.DayStatus != 0 && settings.DayStatus != 2)
        return;
    TCurrencyReferenceRatesModel* record = RecordOf(InstrumentId);
    if (!record || std::strcmp(Act, "U") != 0)
        return;
    // The record's quote fields, asked for at once: with many pairs they have left the caches.
    // The quote's time, which needs none of them, is read while they come.
    for (size_t line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const char*>(record) + 64 * line, 1);
    const bool quoted = Present(DateTime) && (Present(BuyRate) || Present(SellRate));
    TDateTime time = 0;
    const TQuoteTimeTexts* texts = nullptr;
    if (quoted) {
        int64_t ms = 0;
        const bool timed = TryParseDigits(DateTime, ms) || TryParseInt(std::string_view(DateTime), ms);
        time = timed ? ServerTimeToDateTime(ms) : 0;
        texts = &QuoteTimeTexts(time);
    }
    const TQuoteLinks& links = LinksOf(*record);
    FetchAhead(links);
    const TInstrumentModel* instrument = links.Instrument;
    // TraderRateShift of each side.
    const double sellShift = settings.SellShift * record->PointSize;
    const double buyShift = settings.BuyShift * record->PointSize;
    if (quoted) {
        record->TimeText = texts->Clock;
        // A side the quote leaves out keeps the rate the record shows.
        const double sell = !Present(SellRate) ? record->SellShown.Value() : ShiftedRate(SellRate, sellShift);
        const double buy = !Present(BuyRate) ? record->BuyShown.Value() : ShiftedRate(BuyRate, buyShift);
        record->SellShown.Set(sell, instrument);
        record->BuyShown.Set(buy, instrument);
        ApplySide(links, TQuoteSide::Bid, sell, time, texts->Stamp, ReceiveTime);
        ApplySide(links, TQuoteSide::Ask, buy, time, texts->Stamp, ReceiveTime);
        if (instrument)
            KOInternalMessageHolder().PostToBound(instrument->InstrumentId(), 0x1);
    }
    if (Present(LeftInterest))
        record->LeftInterest = LeftInterest;
    if (Present(RightInterest))
        record->RightInterest = RightInterest;
    if (Present(LowBuyRate))
        record->LowBuy.Set(ShiftedRate(LowBuyRate, buyShift), instrument);
    if (Present(HighBuyRate)) {
        record->HighBuy.Set(ShiftedRate(HighBuyRate, buyShift), instrument);
        record->DisplayHigh = record->HighBuy;
    }
    if (Present(LowSellRate)) {
        record->LowSell.Set(ShiftedRate(LowSellRate, sellShift), instrument);
        record->DisplayLow = record->LowSell;
    }
    if (Present(HighSellRate))
        record->HighSell.Set(ShiftedRate(HighSellRate, sellShift), instrument);
}

} // namespace korvane

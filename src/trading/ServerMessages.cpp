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
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "trading/AttributeTable.h"
#include "trading/ChartRateFeed.h"
#include "trading/TradingServices.h"
#include "trading/TradingSystemsSet.h"

#include <climits>
#include <cmath>
#include <cstdint>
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
    : TServerMsg(pugi::xml_node()), ReceiveTime(receiveTime) {
    static const std::pair<std::string_view, std::string_view TPairSrvmsg::*> fields[] = {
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

double ShiftedRate(std::string_view text, double shift) {
    double value = 0;
    TryRateTextToFloat(text, value); // a rate that does not parse counts as 0
    return value + shift;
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
        links.RatesLoad = rates.LoadCount();
        links.InstrumentsLoad = instruments.LoadCount();
    }
    return links;
}

// One side's tick through the whole chain: its offer, the charts, the trading systems, the tick
// and candle storage, the highs and lows.
void ApplySide(const TQuoteLinks& links, char side, double rate, TDateTime time,
               const std::string& timeText, TDateTime receiveTime) {
    TOfferModel* offer = side == 'S' ? links.Sell : links.Buy;
    if (!offer)
        return;
    if (offer->PairModel)
        offer->PairModel->ReceiveTime = receiveTime;
    offer->ApplyRate(rate, timeText, time, side == 'S' ? links.SellOwn : links.BuyOwn);
    const int32_t id = offer->InstrumentId;
    if (id < 0)
        return;
    const std::string sideText(1, side);
    if (IChartRateFeed* charts = Seam<IChartRateFeed>())
        charts->NewRate(id, sideText, time, rate);
    if (ITradingSystemsSet* systems = Seam<ITradingSystemsSet>())
        systems->FeedTick(id, sideText, time, rate);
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
    int64_t Second = INT64_MIN;
    std::string Clock; // "hh:nn:ss"
    std::string Stamp; // "yyyymmddhhnnss"
};

const TQuoteTimeTexts& QuoteTimeTexts(TDateTime time) {
    static TQuoteTimeTexts texts;
    // The second the formatting shows: the time rounded to the millisecond, then floored.
    const int64_t ms = std::llround(time * 86'400'000.0);
    const int64_t second = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    if (second != texts.Second) {
        texts.Clock = FormatDateTime("hh:nn:ss", time);
        texts.Stamp = FormatDateTime("yyyymmddhhnnss", time);
        texts.Second = second;
    }
    return texts;
}

} // namespace

void TPairSrvmsg::Apply() {
    const TQuoteSettings& settings = QuoteSettings();
    if (settings.DayStatus != 0 && settings.DayStatus != 2)
        return;
    TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByInstrumentIdText(InstrumentId);
    if (!record || Act != "U")
        return;
    const TQuoteLinks& links = LinksOf(*record);
    const TInstrumentModel* instrument = links.Instrument;
    // TraderRateShift of each side.
    const double sellShift = settings.SellShift * record->PointSize;
    const double buyShift = settings.BuyShift * record->PointSize;
    if (!DateTime.empty() && (!BuyRate.empty() || !SellRate.empty())) {
        int64_t ms = 0;
        const TDateTime time = TryParseInt(DateTime, ms) ? ServerTimeToDateTime(ms) : 0;
        const TQuoteTimeTexts& texts = QuoteTimeTexts(time);
        record->TimeText = texts.Clock;
        TimeText = texts.Stamp;
        // A side the quote leaves out keeps the rate the record shows.
        const double sell = SellRate.empty() ? record->SellShown.Value() : ShiftedRate(SellRate, sellShift);
        const double buy = BuyRate.empty() ? record->BuyShown.Value() : ShiftedRate(BuyRate, buyShift);
        record->SellShown.Set(sell, instrument);
        record->BuyShown.Set(buy, instrument);
        ApplySide(links, 'S', sell, time, TimeText, ReceiveTime);
        ApplySide(links, 'B', buy, time, TimeText, ReceiveTime);
        if (instrument)
            KOInternalMessageHolder().PostToBound(instrument->InstrumentId(), 0x1);
    }
    if (!LeftInterest.empty())
        record->LeftInterest = LeftInterest;
    if (!RightInterest.empty())
        record->RightInterest = RightInterest;
    if (!LowBuyRate.empty())
        record->LowBuy.Set(ShiftedRate(LowBuyRate, buyShift), instrument);
    if (!HighBuyRate.empty()) {
        record->HighBuy.Set(ShiftedRate(HighBuyRate, buyShift), instrument);
        record->DisplayHigh = record->HighBuy;
    }
    if (!LowSellRate.empty()) {
        record->LowSell.Set(ShiftedRate(LowSellRate, sellShift), instrument);
        record->DisplayLow = record->LowSell;
    }
    if (!HighSellRate.empty())
        record->HighSell.Set(ShiftedRate(HighSellRate, sellShift), instrument);
}

} // namespace korvane

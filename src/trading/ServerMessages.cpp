// The message base, "offer" and "pair".
#include "trading/ServerMessages.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/HiLowContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "market/TradingSystemsServices.h"
#include "trading/TradingServices.h"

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
    // Attributes are looked up by name in one pass over the element.
    for (const pugi::xml_attribute& a : node.attributes()) {
        const std::string_view name = a.name();
        const std::string_view value = a.value();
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
        for (const auto& [fieldName, field] : fields)
            if (name == fieldName) {
                this->*field = value;
                break;
            }
    }
}

namespace {

double ShiftedRate(std::string_view text, double shift) {
    double value = 0;
    TryRateTextToFloat(text, value); // a rate that does not parse counts as 0
    return value + shift;
}

// A rate with the pair's digits (FormatRateByCurrencies with the instrument looked up once).
std::string FormatPairRate(const TInstrumentModel* instrument, double rate) {
    return instrument ? instrument->FormatRate(rate) : FloatToStr(rate);
}

// One side's tick through the whole chain: its offer, the charts, the trading systems, the tick
// and candle storage, the highs and lows.
void ApplySide(const std::string& ccy1, const std::string& ccy2, const TInstrumentModel* instrument,
               char side, double rate, TDateTime time, const std::string& timeText, TDateTime receiveTime) {
    TOfferModel* offer = DealingRatesContainer().FindOffer(ccy1, ccy2, side == 'S' ? "S" : "B");
    if (!offer)
        return;
    if (offer->PairModel)
        offer->PairModel->ReceiveTime = receiveTime;
    offer->ApplyRate(FormatPairRate(instrument, rate), timeText, time);
    const int32_t id = offer->InstrumentId;
    if (id < 0)
        return;
    const std::string sideText(1, side);
    if (TradingServices().ChartTick)
        TradingServices().ChartTick(id, sideText, time, rate);
    if (ITradingSystemsSet* systems = TradingSystemsServices().TradingSystemsSet)
        systems->FeedTick(id, sideText, time, rate);
    if (TTicCandleStorage* storage = TicCandleStorage())
        storage->ProcessNewTick(id, side, time, rate);
    try {
        HiLowContainer().ProcessNewTick(id, side, time, rate);
    } catch (const std::exception&) {
        WriteLog("error IN HiLowContainer.ProcessNewTick", "HiLowContainerError", 2, ServerNow());
    }
}

} // namespace

void TPairSrvmsg::Apply() {
    const int dayStatus = SettingsContainer().GetIntValue("TRADING_DAY_STATUS", "", 0);
    if (dayStatus != 0 && dayStatus != 2)
        return;
    TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByInstrumentIdText(InstrumentId);
    if (!record || Act != "U")
        return;
    const std::string& ccy1 = record->Ccy1;
    const std::string& ccy2 = record->Ccy2;
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(ccy1, ccy2);
    const double sellShift = TraderRateShift('S', record->PointSize);
    const double buyShift = TraderRateShift('B', record->PointSize);
    if (!DateTime.empty() && (!BuyRate.empty() || !SellRate.empty())) {
        int64_t ms = 0;
        const TDateTime time = TryParseInt(DateTime, ms) ? ServerTimeToDateTime(ms) : 0;
        record->TimeText = FormatDateTime("hh:nn:ss", time);
        TimeText = FormatDateTime("yyyymmddhhnnss", time);
        const double sell =
            SellRate.empty() ? RateTextToFloat(record->SellText) : ShiftedRate(SellRate, sellShift);
        const double buy =
            BuyRate.empty() ? RateTextToFloat(record->BuyText) : ShiftedRate(BuyRate, buyShift);
        ApplySide(ccy1, ccy2, instrument, 'S', sell, time, TimeText, ReceiveTime);
        ApplySide(ccy1, ccy2, instrument, 'B', buy, time, TimeText, ReceiveTime);
        record->BuyText = FormatPairRate(instrument, buy);
        record->SellText = FormatPairRate(instrument, sell);
        if (instrument)
            KOInternalMessageHolder().PostToBound(instrument->InstrumentId(), 0x1);
    }
    if (!LeftInterest.empty())
        record->LeftInterest = LeftInterest;
    if (!RightInterest.empty())
        record->RightInterest = RightInterest;
    if (!LowBuyRate.empty())
        record->LowBuy = FormatPairRate(instrument, ShiftedRate(LowBuyRate, buyShift));
    if (!HighBuyRate.empty())
        record->DisplayHigh = record->HighBuy =
            FormatPairRate(instrument, ShiftedRate(HighBuyRate, buyShift));
    if (!LowSellRate.empty())
        record->DisplayLow = record->LowSell =
            FormatPairRate(instrument, ShiftedRate(LowSellRate, sellShift));
    if (!HighSellRate.empty())
        record->HighSell = FormatPairRate(instrument, ShiftedRate(HighSellRate, sellShift));
}

} // namespace korvane

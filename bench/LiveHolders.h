#pragma once
// Benchmark set-up shared by the history benchmarks.
#include "core/DateTime.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/TicCandleStorage.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace korvane {

// The instrument as EUR/USD 1.2000/1.2002: holders keep candles only of instruments with rates.
inline void LoadBenchPair(int instrument) {
    const std::string id = std::to_string(instrument);
    const std::string xml =
        "<pairs><pair instrument_id=\"" + id +
        "\" sort_order=\"1\" ccy1=\"EUR\" ccy2=\"USD\" point_size=\".0001\" buy_rate=\"1.2002\" "
        "sell_rate=\"1.2000\" datetime=\"1772618400250\" last_buy_rate=\"1.2002\" "
        "last_sell_rate=\"1.2000\" lot_size=\"100000\" ccy_contract=\"EUR\" left_intr=\"1.5\" "
        "right_intr=\"-0.5\" high_buy_rate=\"1.2002\" high_sell_rate=\"1.2000\" "
        "low_buy_rate=\"1.2002\" low_sell_rate=\"1.2000\"/></pairs>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    InstrumentContainer().Clear();
    InstrumentContainer().OpenFromXML(doc.first_child());
    DealingRatesContainer().OpenFromPairXML(doc.first_child());
    CurrencyReferenceRatesContainer().OpenFromXML(doc.first_child());
}

// Every holder of the instrument with a loaded candle, ready for quotes.
inline void PrepareLiveHolders(TTicCandleStorage& storage, int instrument, TDateTime now) {
    LoadBenchPair(instrument);
    std::string xml = "<Candles>";
    for (int code : IntervalCodes)
        if (code != 0)
            xml += "<Candle instr=\"" + std::to_string(instrument) + "\" inter=\"" + std::to_string(code) +
                   "\" open=\"1.2\" last=\"1.2\" min=\"1.2\" max=\"1.2\" starttime=\"" +
                   FormatDateTime("yyyy-mm-dd hh:nn:ss", GetOpenCandleTime(code, now)) + "\" endtime=\"" +
                   FormatDateTime("yyyy-mm-dd hh:nn:ss", GetCloseCandleTime(code, now)) + "\"/>";
    auto reply = std::make_shared<TKOCommandResult>();
    reply->Status = crsSucceeded;
    reply->XmlParsed = reply->Document.load_string((xml + "</Candles>").c_str());
    storage.OnInitialData(reply);
    for (int code : IntervalCodes)
        for (TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask})
            storage.GetHolder(instrument, code, side)->SetReady(true);
}

} // namespace korvane

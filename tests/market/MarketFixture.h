#pragma once
// Snapshot "pairs" lists for the market tests, loaded into the global containers in the order
// the snapshot receiver uses.
#include "core/FloatText.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/SettingsContainer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace korvane::test {

// A rate text as shown: "." stands for the user's decimal separator.
inline std::string Dec(std::string text) {
    for (char& c : text)
        if (c == '.')
            c = DecimalSeparator();
    return text;
}

// Records the codes and senders a listener list delivers.
struct CodeLog : IEventWaiter {
    std::vector<int32_t> codes;
    std::vector<void*> senders;
    void Notify(void* sender, int32_t code) override {
        codes.push_back(code);
        senders.push_back(sender);
    }
};

struct PairData {
    int id;
    int sortOrder;
    std::string ccy1, ccy2, pointSize, buy, sell;
    std::string datetime = "1772618400250"; // 2026-03-04 10:00:00.250
};

inline std::string PairXml(const PairData& p) {
    return "<pair instrument_id=\"" + std::to_string(p.id) + "\" sort_order=\"" +
           std::to_string(p.sortOrder) + "\" ccy1=\"" + p.ccy1 + "\" ccy2=\"" + p.ccy2 + "\" point_size=\"" +
           p.pointSize + "\" buy_rate=\"" + p.buy + "\" sell_rate=\"" + p.sell + "\" datetime=\"" +
           p.datetime + "\" last_buy_rate=\"" + p.buy + "\" last_sell_rate=\"" + p.sell +
           "\" lot_size=\"100000\" ccy_contract=\"" + p.ccy1 +
           "\" left_intr=\"1.5\" right_intr=\"-0.5\" high_buy_rate=\"" + p.buy + "\" high_sell_rate=\"" +
           p.sell + "\" low_buy_rate=\"" + p.buy + "\" low_sell_rate=\"" + p.sell + "\"/>";
}

// EUR/USD 1.2000/1.2002, USD/JPY 110.25/110.27, GBP/USD 1.5000/1.5002 (bid/ask).
inline std::string StandardPairs() {
    return "<pairs>" + PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) +
           PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) +
           PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) + "</pairs>";
}

inline void LoadSettings(const std::string& settingsXml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(settingsXml.c_str()));
    SettingsContainer().Clear();
    SettingsContainer().OpenFromXML(doc.first_child());
}

// Only the rate containers: for lists the instrument load would refuse.
inline void LoadRates(const std::string& pairsXml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(pairsXml.c_str()));
    DealingRatesContainer().OpenFromPairXML(doc.first_child());
    CurrencyReferenceRatesContainer().OpenFromXML(doc.first_child());
}

inline void LoadPairs(const std::string& pairsXml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(pairsXml.c_str()));
    InstrumentContainer().Clear();
    InstrumentContainer().OpenFromXML(doc.first_child());
    LoadRates(pairsXml);
}

} // namespace korvane::test

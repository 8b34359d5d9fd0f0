#pragma once
// A snapshot of n currency pairs loaded into the market containers, shared by the quote and
// batch benchmarks.
#include "core/DateTime.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/LowestInstrumentId.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::bench {

constexpr int64_t QuoteMs = 1772618400250; // 2026-03-04 10:00:00.250

// Pair i is "Cnnn/USD" with instrument id i + 1 and sort order i + 1; pair 0 is EUR/USD.
inline std::string PairCurrency(int i) {
    if (i == 0)
        return "EUR";
    std::string code = std::to_string(i);
    return "C" + std::string(3 - std::min<size_t>(3, code.size()), '0') + code;
}

inline std::string SnapshotPairs(int count) {
    std::string xml = "<pairs>";
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i + 1);
        xml += "<pair instrument_id=\"" + id + "\" sort_order=\"" + id + "\" ccy1=\"" + PairCurrency(i) +
               "\" ccy2=\"USD\" point_size=\"0.0001\" buy_rate=\"1.2002\" sell_rate=\"1.2000\" datetime=\"" +
               std::to_string(QuoteMs) +
               "\" last_buy_rate=\"1.2002\" last_sell_rate=\"1.2000\" lot_size=\"100000\""
               " ccy_contract=\"USD\" left_intr=\"1.5\" right_intr=\"-0.5\" high_buy_rate=\"1.2100\""
               " high_sell_rate=\"1.2098\" low_buy_rate=\"1.1902\" low_sell_rate=\"1.1900\"/>";
    }
    return xml + "</pairs>";
}

// The settings a quote reads, among per-account settings as a real snapshot carries them.
inline std::string SnapshotSettings() {
    std::string xml = "<settings>"
                      "<setting name=\"TRADING_DAY_STATUS\" type=\"0\" system_id=\"\" value=\"0\"/>"
                      "<setting name=\"TRADER_SELL_RATE_SHIFT\" type=\"0\" system_id=\"\" value=\"0\"/>"
                      "<setting name=\"TRADER_BUY_RATE_SHIFT\" type=\"0\" system_id=\"\" value=\"1\"/>"
                      "<setting name=\"DEFAULT_CURRENCY\" type=\"0\" system_id=\"\" value=\"USD\"/>";
    for (int account = 1; account <= 40; ++account)
        for (const char* name : {"ACCOUNT_RATIO", "ACCOUNT_HEDGING", "ACCOUNT_MIN_LOT_SIZE",
                                 "ACCOUNT_PL_CONVERSION_RATE", "ACCOUNT_USABLE_MARGIN_CALC"})
            xml += std::string("<setting name=\"") + name + "\" type=\"1\" system_id=\"" +
                   std::to_string(account) + "\" value=\"1\"/>";
    return xml + "</settings>";
}

// Loads the settings and n pairs the way the snapshot receiver does.
inline void LoadSnapshot(int pairCount) {
    pugi::xml_document settings;
    settings.load_string(SnapshotSettings().c_str());
    SettingsContainer().Clear();
    SettingsContainer().OpenFromXML(settings.first_child());
    pugi::xml_document pairs;
    pairs.load_string(SnapshotPairs(pairCount).c_str());
    InstrumentContainer().Clear();
    InstrumentContainer().OpenFromXML(pairs.first_child());
    SetLowestInstrumentId(INT32_MAX);
    DealingRatesContainer().OpenFromPairXML(pairs.first_child());
    CurrencyReferenceRatesContainer().OpenFromXML(pairs.first_child());
}

// Two USD accounts, and empty trade and order lists.
inline void LoadAccounts() {
    pugi::xml_document doc;
    doc.load_string(
        "<accounts>"
        "<account acct_id=\"1\" acct_n=\"A1\" balance=\"100000\" owner_name=\"o\" used_mrgn=\"0\" "
        "base_currency=\"USD\" trader_name=\"t\"/>"
        "<account acct_id=\"2\" acct_n=\"A2\" balance=\"100000\" owner_name=\"o\" used_mrgn=\"0\" "
        "base_currency=\"USD\" trader_name=\"t\"/></accounts>");
    AccountContainer().Clear();
    AccountContainer().OpenFromXML(doc.document_element());
    CreateOpenPositionContainers();
    CreateOrderListContainers();
    OpenPositionContainer().Clear();
    OrderListContainer().Clear();
}

} // namespace korvane::bench

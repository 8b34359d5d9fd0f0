#pragma once
#include "core/DateTime.h"
#include "market/TradeSide.h"

#include <cstdint>
#include <string>

namespace korvane {

// What an open trade and a closed one both keep: the trade as the server sent it and its last
// valuation. A trade that closes during the session hands all of it to its closed record; the
// close rate and the display texts are each record's own.
struct TPositionRecord {
    std::string TradeId = "0";
    std::string AccountId = "0";
    std::string Ccy1, Ccy2;
    std::string Amount = "0"; // in currency units
    TTradeSide Side = TTradeSide::Buy;
    std::string OpenRate = "0";
    std::string OpenTime = "0"; // server milliseconds, or "yyyymmddhhnnsszzz" from a message
    std::string Comm = "0";
    std::string Interest = "0";
    std::string Owner;
    std::string TradeNumber;
    std::string AccountNumber;
    std::string StopRateText;
    std::string LimitRateText;
    double CommValue = 0; // negative: commission is a cost
    double InterestValue = 0;
    double PipPL = 0;
    double GrossPL = 0; // in the account's base currency
    double NetPL = 0;   // GrossPL + CommValue + InterestValue
    std::string PipPLText;
    std::string GrossPLText, NetPLText;
    std::string OpenDateTimeText;
    std::string BaseCurrency;
    double OpenRateValue = 0;
    int32_t InstrumentId = 0; // -1 when no instrument is named Ccy1/Ccy2
    bool HasError = false;
    TDateTime OpenTimeValue = 0;
    double AmountValue = 0;
    double AmountK = 0;
    double Lots = 0;
    bool Seen = false;
    int32_t Reserved = 0;
};

} // namespace korvane

#pragma once
#include "core/DateTime.h"
#include "market/QuoteSide.h"

#include <string>
#include <utility>
#include <vector>

namespace korvane {

// The quote server's service name, topics and value texts.

inline constexpr const char* DdeServiceName = "Korvane";

// The topic/item pairs of one currency pair, in registration order: DATE, TIME, BID, ASK on the
// pair code; VALUE on "<pair>\TICK\BID" and "\ASK"; OPEN, CLOSE, HIGH, LOW on every candle
// interval, BID then ASK.
std::vector<std::pair<std::string, std::string>> DdeTopicItems(const std::string& pairCode);

// A candle or tick topic split into its parts; the interval code is 0 (ticks) for an unknown
// name, the side "S" for "BID" and "B" for any other word. False for a topic without two "\".
struct TDdeCandleTopic {
    std::string PairCode;
    int IntervalCode = 0;
    TQuoteSide Side = TQuoteSide::Bid;
};
bool ParseDdeCandleTopic(const std::string& topic, TDdeCandleTopic& out);

// A rate: the shortest general form, with the system's decimal separator.
std::string DdeRateText(double rate);
// "mm/dd/yyyy" whatever the locale.
std::string DdeDateText(TDateTime time);
// "hh" + the locale's time separator + "nn".
std::string DdeTimeText(TDateTime time);

} // namespace korvane

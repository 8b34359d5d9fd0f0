// The quote server's topics and value texts, and its error texts.
#include "services/DdeErrors.h"
#include "services/DdeValues.h"

#include "core/DateTime.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace korvane;

// One pair yields 102 topic and item entries over 27 distinct topics. First comes the plain pair
// topic, then the tick topics, then a BID and an ASK topic for each candle interval. Topics are
// collected in the order they first appear.
TEST(DdeValues, OnePairHas27TopicsAnd102ItemsInRegistrationOrder) {
    const auto pairs = DdeTopicItems("EURUSD");
    ASSERT_EQ(pairs.size(), 102u);
    std::vector<std::string> topics;
    for (const auto& [topic, item] : pairs)
        if (std::find(topics.begin(), topics.end(), topic) == topics.end())
            topics.push_back(topic);
    EXPECT_EQ(topics.size(), 27u);
    const std::vector<std::pair<std::string, std::string>> head = {
        {"EURUSD", "DATE"},           {"EURUSD", "TIME"},          {"EURUSD", "BID"},
        {"EURUSD", "ASK"},            {"EURUSD\\TICK\\BID", "VALUE"}, {"EURUSD\\TICK\\ASK", "VALUE"},
        {"EURUSD\\M1\\BID", "OPEN"},  {"EURUSD\\M1\\ASK", "OPEN"},  {"EURUSD\\M1\\BID", "CLOSE"},
    };
    EXPECT_EQ(std::vector(pairs.begin(), pairs.begin() + long(head.size())), head);
    EXPECT_EQ(pairs.back(), std::make_pair(std::string("EURUSD\\M\\ASK"), std::string("LOW")));
    // 3 + 2 * 9 = 21. The pair topic and its two tick topics take indices 0 to 2, and each
    // interval then adds a BID and an ASK topic. So the BID topic of the tenth interval sits at
    // index 21.
    EXPECT_EQ(topics[3 + 2 * 9], "EURUSD\\day\\BID"); // the intervals in table order
}

TEST(DdeValues, CandleTopicsSplitIntoPairIntervalAndSide) {
    struct Case {
        const char* topic;
        bool parsed;
        const char* pair;
        int interval;
        TQuoteSide side;
    };
    // Parts match in any case, and the pair keeps its case. 4H gives 240 and DAY gives 24. TICK
    // and an unknown interval such as M7 give 0. Any side other than BID counts as Ask. A topic
    // without all three parts does not parse.
    const Case cases[] = {
        {"EURUSD\\M5\\BID", true, "EURUSD", 5, TQuoteSide::Bid},
        {"eurusd\\m5\\bid", true, "eurusd", 5, TQuoteSide::Bid},
        {"GBPJPY\\4H\\ASK", true, "GBPJPY", 240, TQuoteSide::Ask},
        {"EURUSD\\DAY\\ask", true, "EURUSD", 24, TQuoteSide::Ask},
        {"EURUSD\\TICK\\BID", true, "EURUSD", 0, TQuoteSide::Bid},
        {"EURUSD\\M7\\BID", true, "EURUSD", 0, TQuoteSide::Bid},
        {"EURUSD\\M5\\other", true, "EURUSD", 5, TQuoteSide::Ask},
        {"EURUSD\\M5", false, "", 0, TQuoteSide::Bid},
        {"EURUSD", false, "", 0, TQuoteSide::Bid},
    };
    for (const Case& c : cases) {
        TDdeCandleTopic parts;
        ASSERT_EQ(ParseDdeCandleTopic(c.topic, parts), c.parsed) << c.topic;
        if (!c.parsed)
            continue;
        EXPECT_EQ(parts.PairCode, c.pair) << c.topic;
        EXPECT_EQ(parts.IntervalCode, c.interval) << c.topic;
        EXPECT_EQ(parts.Side, c.side) << c.topic;
    }
}

TEST(DdeValues, RatesAreShortestAndDatesUseSlashesWhateverTheLocale) {
    // Rate texts drop trailing zeros.
    EXPECT_EQ(DdeRateText(1.2340), "1.234");
    EXPECT_EQ(DdeRateText(117.05), "117.05");
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // date separator "."
    const TDateTime quote = EncodeDateTime(2007, 9, 6, 15, 30, 45);
    // Dates are month/day/year with slashes, and times are hours:minutes, even when the default
    // locale uses another separator.
    EXPECT_EQ(DdeDateText(quote), "09/06/2007");
    EXPECT_EQ(DdeTimeText(quote), "15:30");
    EXPECT_EQ(DdeDateText(EncodeDateTime(2026, 12, 31)), "12/31/2026");
    // The saved default is put back so that later tests see the locale they started with.
    QLocale::setDefault(saved);
}

// 0x4000 and 0x4011 have texts, while 0x3FFF and 0x4012, just outside them, give empty strings,
// and so does zero.
TEST(DdeErrors, CodesHaveTheirTextsAndOthersNone) {
    EXPECT_EQ(DdeErrorText(0x4000), "Timeout on sync advise request");
    EXPECT_EQ(DdeErrorText(0x400A), "No conversation established");
    EXPECT_EQ(DdeErrorText(0x4011), "Invalid transaction ID");
    EXPECT_EQ(DdeErrorText(0x4012), "");
    EXPECT_EQ(DdeErrorText(0x3FFF), "");
    EXPECT_EQ(DdeErrorText(0), "");
}

/*
 * Exercises TSessionStatistics: attempts are counted per method with shortest, longest and average
 * times, an XML statistics document is built from them, and orders are timed from sending to first
 * answer. TDateTime values are fractions of a day, so Ms turns a count of milliseconds into one.
 * The two service pointers are fixed addresses used only as distinct keys passed to CountAttempt
 * and BuildDocument.
 */
#include "server/SessionStatistics.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

using namespace korvane;

namespace {

const TService* const Trading = reinterpret_cast<const TService*>(0x10);
const TService* const Messaging = reinterpret_cast<const TService*>(0x20);
constexpr TDateTime Ms = 1.0 / MsPerDay;

// Renders the document with indentation, with fixed source fields and two service descriptors
// (pointer, type, url) that the tests then look for in the output.
std::string Build(const TSessionStatistics& s) {
    pugi::xml_document doc;
    s.BuildDocument(doc, {"10.0.0.5", "TRADER", "LAN", "2", "DE"},
                    {Trading, "dev.trader-request", "http://127.0.0.1:1"},
                    {Messaging, "dev.bizMessaging", "http://m"});
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

} // namespace

TEST(SessionStatistics, CountsPerMethodWithTimes) {
    TSessionStatistics s("joe");
    s.CountAttempt("doBeginTradeSession", true, 200 * Ms, Trading);
    s.CountAttempt("doKeepAlive", true, 50 * Ms, Trading);
    s.CountAttempt("doKeepAlive", false, 150 * Ms, Trading);
    s.CountAttempt("notAMethod", true, 1 * Ms, Trading);
    s.CountAttempt("doConfirmRequotedOrder", true, 2 * Ms, Trading);

    const TCommandStatistics keep = s.CommandStatistics("doKeepAlive");
    EXPECT_EQ(keep.Successes, 1);
    EXPECT_EQ(keep.Failures, 1);
    EXPECT_NEAR(keep.Shortest / Ms, 50, 1e-6);
    EXPECT_NEAR(keep.Longest / Ms, 150, 1e-6);
    // Failed attempts are timed too: (50 + 150) / 2 gives the 100 ms average across one success
    // and one failure.
    EXPECT_NEAR(keep.Average / Ms, 100, 1e-6);
    EXPECT_EQ(s.CommandStatistics("doConfirmRequotedOrder").Successes, 1);
}

TEST(SessionStatistics, FileListsOnlyUsedMethodsAndServices) {
    TSessionStatistics s("joe");
    s.SetSessionStart(EncodeDateTime(2026, 12, 14, 10, 0, 0));
    s.SetSessionEnd(EncodeDateTime(2026, 12, 14, 11, 0, 0));
    // Slower than an hour: the shortest time keeps its starting value.
    s.CountAttempt("doBeginTradeSession", true, 2.0 / 24, Trading);
    s.CountTradingReconnect(1);
    const std::string text = Build(s);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const auto root = doc.child("qs3");
    EXPECT_STREQ(root.child("source").child_value("login"), "joe");
    // The client version is not among Build's arguments; the document supplies it on its own.
    EXPECT_STREQ(root.child("source").child("location").child_value("client-version"), "2007090600");
    const auto services = root.child("statistics").children("service");
    ASSERT_EQ(std::distance(services.begin(), services.end()), 1); // messaging did nothing
    const auto service = root.child("statistics").child("service");
    EXPECT_STREQ(service.attribute("type").value(), "dev.trader-request");
    EXPECT_STREQ(service.attribute("url").value(), "http://127.0.0.1:1");
    const auto entry = service.child("entry-point");
    EXPECT_STREQ(entry.attribute("name").value(), "doBeginTradeSession");
    EXPECT_FALSE(entry.next_sibling("entry-point"));
    EXPECT_STREQ(entry.child_value("failure"), "0");
    // The one-hour starting value, written in milliseconds, is 3600000.
    EXPECT_STREQ(entry.child_value("min-time"), "3600000");
    EXPECT_STREQ(service.child("reconnection-statistics").child_value("success"), "1");
    // No order was noted, so the order section is left out of the service.
    EXPECT_FALSE(service.child("order-execution-statistics"));
    EXPECT_EQ(std::string(root.child("session").child_value("start")).size(), 19u);
}

TEST(SessionStatistics, OrderAnswerTimesTheFirstPendingOrderOfThatId) {
    TSessionStatistics s("joe");
    const TDateTime t0 = EncodeDateTime(2026, 12, 14, 10, 0, 0);
    s.NoteOrderSent("77", t0);
    s.NoteOrderSent("78", t0);
    // Order 77 answered 300 ms after sending is the one timed order; 78 stays pending and 99 was
    // never sent, so neither adds to the count.
    s.NoteOrderAnswered("77", t0 + 300 * Ms);
    s.NoteOrderAnswered("77", t0 + 900 * Ms); // already answered: not counted again
    s.NoteOrderAnswered("99", t0 + 900 * Ms);
    const TOrderStatistics o = s.OrderStatistics();
    EXPECT_EQ(o.Successes, 1);
    EXPECT_NEAR(o.Longest / Ms, 300, 1e-3);
}

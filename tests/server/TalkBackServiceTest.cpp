// Error reports: sampling by category, the report document, the configuration file and the
// submission to the simulated server.
#include "ServerTestSupport.h"

#include "core/DateTime.h"
#include "server/TalkBackService.h"

#include <pugixml.hpp>

using namespace korvane;
using namespace korvane::test;

namespace {

// A charts request that failed with status 500, sent at 09:05:07 and answered two seconds later;
// the report's request time is the send time.
TKOCommandResult FailedHistory(const std::string& reply) {
    TKOCommandResult r;
    r.UrlAndQuery = "http://127.0.0.1:8080/charts/getHistory?symbol=4";
    r.StatusLine = "HTTP/1.1 500 Internal Server Error";
    r.Reply = reply;
    r.Sent = EncodeDateTime(2026, 12, 14, 9, 5, 7);
    r.Received = EncodeDateTime(2026, 12, 14, 9, 5, 9);
    return r;
}

// Keep uses the category's sampling to decide whether to hold the failure for user "demo" with no
// service given; BuildReport then yields an empty string when nothing was kept, which the sampling
// test reads as not reported.
std::string Report(TTalkBackService& talk, int category, const TKOCommandResult& r) {
    talk.Keep(category, "demo", r, nullptr);
    return talk.BuildReport();
}

} // namespace

TEST(TalkBackService, ReportDescribesRequestAndCutsLongReplies) {
    TTalkBackService talk(std::make_shared<TProxyServer>());
    // Category 1 is reported as HTTP, and the 300-character reply is cut to its first 250
    // characters in the body.
    const std::string text = Report(talk, 1, FailedHistory(std::string(300, 'x')));
    ASSERT_EQ(text.rfind("<talkback>", 0), 0u) << text;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const auto error = doc.child("talkback").child("error");
    EXPECT_STREQ(doc.child("talkback").child("source").child_value("type"), "TRADER");
    EXPECT_STREQ(error.child_value("category"), "HTTP");
    EXPECT_STREQ(error.child("user").child_value("login"), "demo");
    EXPECT_STREQ(error.child("request").child_value("url"),
                 "http://127.0.0.1:8080/charts/getHistory?symbol=4");
    EXPECT_STREQ(error.child("request").child_value("time"), "2026-12-14 09:05:07");
    EXPECT_STREQ(error.child("response").child_value("http-status-line"),
                 "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(std::string(error.child("response").child("body").first_child().value()),
              std::string(250, 'x'));
    // No server error: an empty message section all the same.
    const auto message = error.child("response").child("message").first_child();
    EXPECT_EQ(message.type(), pugi::node_cdata);
    EXPECT_STREQ(message.value(), "");
}

// The file sets HTTP to frequency 0 and SOCKET, which the cases below show is category 0, to 30;
// YES reads as true and no as false.
TEST(TalkBackService, SamplesByCategoryFrequency) {
    TTalkBackService talk(std::make_shared<TProxyServer>());
    const std::string file = MakeTempDir() + "talkback.xml";
    WriteFile(file, R"(<talkback-configuration>
        <c><category>HTTP</category><frequency>0</frequency>
           <include-response-body>YES</include-response-body><include-response-message>no</include-response-message></c>
        <c><category>SOCKET</category><frequency>30</frequency></c>
        <c><category>BOGUS</category><frequency>7</frequency></c>
    </talkback-configuration>)");
    talk.LoadConfiguration(file);
    EXPECT_EQ(talk.Setting(1).Frequency, 0);
    EXPECT_TRUE(talk.Setting(1).IncludeResponseBody);
    EXPECT_FALSE(talk.Setting(1).IncludeResponseMessage);
    // Category 3 is absent from the file and keeps the default frequency of 100.
    EXPECT_EQ(talk.Setting(3).Frequency, 100);

    struct Case {
        int category;
        int draw;
        bool reported;
    };
    // A failure is reported when the draw does not exceed the frequency: 30 against 30 is, 31 is
    // not, 100 against the default 100 is, and 1 against HTTP's 0 is not.
    const Case cases[] = {{1, 1, false}, {3, 100, true}, {0, 30, true}, {0, 31, false}, {4, 1, false}};
    for (const Case& c : cases) {
        // Fixing the draw makes sampling deterministic, so ShouldReport and the Keep inside Report
        // see the same value.
        talk.Random = [&] { return c.draw; };
        std::string name;
        bool body = false, message = false;
        EXPECT_EQ(talk.ShouldReport(c.category, name, body, message), c.reported)
            << c.category << " " << c.draw;
        EXPECT_EQ(Report(talk, c.category, FailedHistory("x")).empty(), !c.reported);
    }
    std::string name;
    bool body = false, message = false;
    talk.ShouldReport(7, name, body, message);
    // A category with no known name is called UNKNOWN.
    EXPECT_EQ(name, "UNKNOWN");

    // A file that does not parse puts every default back.
    WriteFile(file, "<talkback-configuration><c><category>HTTP</category>");
    talk.LoadConfiguration(file);
    // HTTP's 0 is gone and its frequency is back to 100.
    EXPECT_EQ(talk.Setting(1).Frequency, 100);
}

TEST_F(ServerRoad, TalkbackReachesTheServerOnlyWhileEnabled) {
    StartServer();
    TTalkBackService talk(proxy);
    talk.SetEnabled(false);
    talk.Report(0, "demo", FailedHistory("refused"), &trading);
    talk.SetEnabled(true);
    talk.Report(0, "demo", FailedHistory("refused"), &trading);
    // Only the report sent after enabling is expected at the server, and it is submitted as a
    // POST.
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doTalkbackSubmission").size() == 1; }));
    EXPECT_EQ(server->RequestsFor("doTalkbackSubmission").front().Method, "POST");
}

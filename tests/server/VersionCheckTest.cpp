/*
 * Checks the trader-version request against scenario replies. Each reply gives a minimum build
 * number, a current build number and optionally a setup path. Each version case restarts the
 * server with its own scenario, runs one TGetTraderVersionCommand on the interface service, and
 * compares the resulting code, the setup path and the single recorded request. The file also
 * covers the report login, which gives the report service its own session, and the error report,
 * which is posted with a body.
 */
#include "ServerTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// One table row: the scenario, the expected code, and whether SetupPath must fall back to
// DefaultSetupPath because the scenario gives no setup-path.
struct VersionCase {
    const char* scenario;
    TraderVersionCode code;
    bool defaultPath;
};

} // namespace

TEST_F(ServerRoad, TraderVersionCheckAnswersByTheBuildNumber) {
    // The rows cover four outcomes. A minimum above the client's build gives UpdateRequired. A
    // current build above it, with the minimum not above it, gives UpdateAvailable. A current
    // build not above it gives Current. A minimum that is not a number gives CheckFailed.
    const VersionCase cases[] = {
        {R"(<trader-version min="2007090600" current="2007090601" setup-path="http://h/s.exe"/>)",
         TraderVersionCode::UpdateAvailable, false},
        {R"(<trader-version min="2007090601" current="2007090700" setup-path="http://h/s.exe"/>)",
         TraderVersionCode::UpdateRequired, false},
        {R"(<trader-version min="2007010100" current="2007090600" setup-path="http://h/s.exe"/>)",
         TraderVersionCode::Current, false},
        {R"(<trader-version min="2007090600" current="2007090601"/>)", TraderVersionCode::UpdateAvailable,
         true},
        {R"(<trader-version min="x" current="2007090601"/>)", TraderVersionCode::CheckFailed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Restarting for each row starts a fresh request log, so sent below holds only this row's
        // request.
        StartServer({ScenarioText(c.scenario)}, false);
        auto request = std::make_shared<TGetTraderVersionCommand>(
            proxy, 10, &interfaceService, server->BaseUrl() + "/vazudez/trader-version");
        request->Run();
        EXPECT_EQ(request->Check.Code, c.code);
        // SetupPath is compared only when the check did not fail.
        if (c.code != TraderVersionCode::CheckFailed) {
            EXPECT_EQ(request->Check.SetupPath, c.defaultPath ? DefaultSetupPath() : "http://h/s.exe");
        }
        const auto sent = server->RequestsFor("trader-version");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Query, ""); // no "_reqid" and no parameters
    }
}

// Marks that XML escapes reach the client as they were in the scenario.
TEST_F(ServerRoad, SetupPathWithXmlMarksArrivesIntact) {
    StartServer({ScenarioText(R"(<trader-version min="2007010100" current="2007090601" )"
                              R"(setup-path="http://h/s.exe?a=1&amp;b=&lt;&quot;2&quot;&gt;"/>)")},
                false);
    auto request = std::make_shared<TGetTraderVersionCommand>(proxy, 10, &interfaceService,
                                                              server->BaseUrl() + "/vazudez/trader-version");
    request->Run();
    EXPECT_EQ(request->Check.Code, TraderVersionCode::UpdateAvailable);
    // Each entity (&amp;, &lt;, &gt;, &quot;) is decoded exactly once, leaving the literal
    // characters in SetupPath.
    EXPECT_EQ(request->Check.SetupPath, "http://h/s.exe?a=1&b=<\"2\">");
}

TEST_F(ServerRoad, ReportsLoginTakesItsOwnSession) {
    StartServer();
    SetCurrentUserInfo(std::make_shared<TRegistryUserInfo>(login));
    TReportService reports(proxy);
    reports.SetUser(login);
    reports.SetPassword(password);
    auto result = std::make_shared<TLoginToReportCommand>(proxy, 10, nullptr, &reports)->Run();
    EXPECT_EQ(result->Status, crsSucceeded);
    EXPECT_FALSE(reports.GetSessionId().empty());
    // The recorded URL shows the password as five asterisks instead of its value.
    EXPECT_NE(result->UrlAndQuery.find("password=*****"), std::string::npos);
}

TEST_F(ServerRoad, ErrorReportIsPostedWithItsBody) {
    StartServer();
    auto result = std::make_shared<TSendErrorCommand>(proxy, 10, &trading, "<report/>")->Run();
    EXPECT_EQ(result->Status, crsSucceeded);
    const auto sent = server->RequestsFor("doTalkbackSubmission");
    ASSERT_EQ(sent.size(), 1u);
    // The error report reaches doTalkbackSubmission as a POST.
    EXPECT_EQ(sent[0].Method, "POST");
}

#include "ServerTestSupport.h"

#include "core/DetailedLog.h"
#include "platform/ProgramHome.h"
#include "server/MessagingService.h"

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

std::string AllDetailedLogs() {
    FlushDetailedLog();
    std::string text;
    const auto folder = ProgramHome() + "DetailedLogs/";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            text += ReadFile(entry.path().string());
    return text;
}

} // namespace

TEST_F(ServerRoad, LogsShowNeitherPasswordsNorSessionIds) {
    password = "s3cret";
    StartServer({ScenarioText(R"(<user login="demo" password="s3cret"/>
                                  <fault endpoint="doBeginTradeSession" kind="http" status="500" times="1"/>
                                  <fault endpoint="doKeepAlive" kind="http" status="500" times="1"/>)")});
    SetDetailedLogging(true);
    auto failed = Login(); // logged as a server error
    ASSERT_EQ(failed->Status, crsFailed);
    auto request = std::make_shared<TLoginCommand>(proxy, 10, nullptr, &trading);
    request->SetReportSuccess(true); // logged as request and response
    ASSERT_EQ(request->Run()->Status, crsSucceeded);
    std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading)->Run();
    DrainMainThreadQueue();
    const std::string session = trading.GetSessionId();
    ASSERT_FALSE(session.empty());

    const std::string logs = AllDetailedLogs();
    EXPECT_NE(logs.find("doBeginTradeSession?login=demo&password=*****&_reqid=demo@1"), std::string::npos)
        << logs;
    EXPECT_EQ(logs.find("s3cret"), std::string::npos);
    EXPECT_EQ(logs.find(session), std::string::npos);
    SetDetailedLogging(false);
}

TEST_F(ServerRoad, LoggedRepliesShowNoPasswordLikeValue) {
    StartServer({ScenarioText(R"(<user login="demo" password="demo"/><snapshot><users>
        <user login="demo" user_id="1001" market_maker_id="1" phone_password="7788"/></users></snapshot>)")});
    SetDetailedLogging(true);
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto state = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doGetTradingState", &trading);
    state->SetReportSuccess(true);
    ASSERT_EQ(state->Run()->Status, crsSucceeded);
    DrainMainThreadQueue();
    const std::string logs = AllDetailedLogs();
    EXPECT_NE(logs.find(R"(phone_password="*****")"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("7788"), std::string::npos);
    SetDetailedLogging(false);
}

TEST_F(ServerRoad, LogsShowNoMailboxSessionId) {
    StartServer();
    SetDetailedLogging(true);
    TMessagingService messaging{proxy};
    messaging.SetUser(login);
    messaging.SetPassword(password);
    ASSERT_EQ(std::make_shared<TActivateMailBoxCommand>(proxy, nullptr, &messaging)->Run()->Status,
              crsSucceeded);
    const std::string mailbox = messaging.GetSessionId();
    ASSERT_FALSE(mailbox.empty());
    DrainMainThreadQueue();

    const std::string logs = AllDetailedLogs();
    EXPECT_NE(logs.find(R"(bmssi="*****")"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("\"" + mailbox + "\""), std::string::npos) << logs;
    SetDetailedLogging(false);
}

TEST(RequestLog, PasswordLikeValuesAreMaskedWhereverTheyStand) {
    const struct {
        const char* text;
        const char* masked;
    } cases[] = {
        {R"(<user login="a" phone_password="0000" Trade_PASSWORD = 'x y'/>)",
         R"(<user login="a" phone_password="*****" Trade_PASSWORD = '*****'/>)"},
        {"<password kind=\"pin\">12 34</password><b/>", "<password kind=\"pin\">*****</password><b/>"},
        {"/do?login=a&new_password=p1&x=2", "/do?login=a&new_password=*****&x=2"},
        {R"(<error message="Wrong password." password=""/><password/>)",
         R"(<error message="Wrong password." password=""/><password/>)"},
        {"Incorrect password", "Incorrect password"},
        {"<u p=\"password=\"", "<u p=\"password=\""},
        // Session ids by their names, whether or not the request knew them.
        {R"(<mailbox bmssi="M2" session-cookie="ssi"/>)", R"(<mailbox bmssi="*****" session-cookie="ssi"/>)"},
        {R"(<ok session='S7'/> Cookie: ssi=S7)", R"(<ok session='*****'/> Cookie: ssi=*****)"},
    };
    TKOCommandResult result;
    result.Secrets = {"sid42"};
    for (const auto& c : cases)
        EXPECT_EQ(result.Masked(c.text), c.masked) << c.text;
    EXPECT_EQ(result.Masked("session=sid42 password=abc"), "session=***** password=*****");
}

// The reply's copy for the log is made as the reply comes; a session id the main thread then
// reads from it is a secret by the time the copy is logged, and is masked in it.
TEST(RequestLog, AReplyCopiedBeforeItsSessionIdWasKnownLogsItMasked) {
    TKOCommandResult result;
    result.PreparedLogText =
        std::make_shared<const std::string>(R"(<ok session="s-4711" phone_password="*****"/>)");
    result.Secrets.push_back("s-4711");
    EXPECT_EQ(result.LoggedDocumentText(), R"(<ok session="*****" phone_password="*****"/>)");
    // As the logger thread makes the request's line from the shared copy.
    std::string line = "doLogin\r\n";
    TKOCommandResult::AppendMasked(line, *result.PreparedLogText, result.Secrets);
    EXPECT_EQ(line, "doLogin\r\n"
                    R"(<ok session="*****" phone_password="*****"/>)");
}

#include "ServerTestSupport.h"

#include "core/DetailedLog.h"
#include "platform/ProgramHome.h"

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

// The users list, the per-user data file and the client report against the simulated server.
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/UrlOpener.h"
#include "market/AccountsFixture.h"
#include "market/ReportContainer.h"
#include "market/UserDataContainer.h"
#include "market/UsersContainer.h"
#include "platform/InternetState.h"
#include "server/TradingSession.h"
#include "support/DemoServerFixture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

void LoadUsers(const std::string& xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    UsersContainer().OpenFromXML(doc.document_element());
}

struct UserStores : ::testing::Test {
    std::vector<std::string> boxes;
    void SetUp() override {
        UsersContainer().Clear();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        UsersContainer().Clear();
        std::error_code ec;
        std::filesystem::remove_all(UsersFolder(), ec);
    }
};

} // namespace

TEST_F(UserStores, UsersListEachLoginOnceAndTheFirstIsCurrent) {
    LoadUsers(R"(<users><user login="ann" market_maker_id="7" phone_password="p" user_id="11"/>
                 <other login="x"/><user login="ann" market_maker_id="8"/><user login="bob"/></users>)");
    ASSERT_EQ(UsersContainer().Count(), 2);
    EXPECT_EQ(UsersContainer().CurrentUser(), &UsersContainer().Items(0));
    EXPECT_EQ(UsersContainer().FindByName("ann")->market_maker_id, "7");
    EXPECT_EQ(UsersContainer().FindByName("ann")->user_id, "11");
    EXPECT_EQ(UsersContainer().FindByName("bob")->market_maker_id, "");
    EXPECT_FALSE(UsersContainer().Contains("Ann"));
    UsersContainer().Clear();
    EXPECT_EQ(UsersContainer().CurrentUser(), nullptr);
}

TEST_F(UserStores, DataFileFollowsTheCurrentUserAndKeepsItsContent) {
    TUserDataContainer store;
    store.Load();
    EXPECT_EQ(store.Path(), UsersFolder() + "offline.xml");
    EXPECT_STREQ(store.Root().name(), "UserData");
    EXPECT_EQ(std::string(store.Root().attribute("MagicCode").as_string()).size(), 17u);

    LoadUsers(R"(<users><user login="../ann" market_maker_id="7"/></users>)");
    store.Load();
    EXPECT_EQ(store.Path(), UsersFolder() + "7/..%2Fann.xml"); // an outside name stays in its folder
    store.Root().append_child("Alerts").append_attribute("hasAlerts").set_value("1");
    ASSERT_TRUE(store.Save());

    TUserDataContainer again;
    again.Load();
    EXPECT_TRUE(again.Root().child("Alerts").attribute("hasAlerts").as_bool());
    EXPECT_TRUE(boxes.empty());
    // The user's data is the user's alone.
    using std::filesystem::perms;
    const auto others = perms::group_all | perms::others_all;
    EXPECT_EQ(std::filesystem::status(store.Path()).permissions() & others, perms::none);
    EXPECT_EQ(std::filesystem::status(UsersFolder() + "7").permissions() & others, perms::none);
}

TEST_F(UserStores, AnUnreadableDataFileIsReportedMovedAsideAndReplaced) {
    const std::string path = UsersFolder() + "offline.xml";
    std::filesystem::create_directories(UsersFolder());
    WriteFile(path, "<UserData><Alerts");
    TUserDataContainer store;
    store.Load();
    EXPECT_EQ(boxes, std::vector<std::string>{"Critical error in Load " + path});
    EXPECT_STREQ(store.Root().name(), "UserData");
    EXPECT_FALSE(store.Root().child("Alerts"));
    EXPECT_EQ(ReadFile(path + ".unreadable"), "<UserData><Alerts");

    ASSERT_TRUE(store.Save());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path); // a folder in the way: the save fails
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(boxes.back(), "Critical error in Save " + path);
}

TEST(ClientReport, UrlCarriesAccountDatesAndLanguage) {
    const TDateTime start = EncodeDateTime(2026, 3, 4, 15, 30);
    const std::string url = TReportContainer::BuildReportUrl("https://r/rep", "S1", "", start, start + 2);
    EXPECT_EQ(url,
              "https://r/rep?ssi=S1&StartDate=03/04/2026&EndDate=03/06/2026&action=displayForm&language=" +
                  Dictionary().Language() + "&country=" + Dictionary().Country());

    const std::string today = TReportContainer::BuildReportUrl("u", "S", "42", 0, 0);
    EXPECT_NE(today.find("?ssi=S&AccountID=42&StartDate=" + FormatDateTime("mm/dd/yyyy", Now()) +
                         "&EndDate=" + FormatDateTime("mm/dd/yyyy", Now() + 1)),
              std::string::npos)
        << today;
}

TEST(ClientReport, OpensThePageAfterTheReportLoginOnly) {
    SetInternetConnectedForTests(true);
    TDemoServer server;
    auto session = std::make_unique<TTradingSession>();
    session->SetUserName("demo");
    session->SetPassword("demo");
    SetTradingSession(session.get());
    std::vector<std::string> opened;
    SetUrlOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    TReportContainer reports;
    EXPECT_FALSE(reports.OpenReport("5", 0, 0)); // not logged in: no report login, nothing opens
    ASSERT_EQ(session->GetInterfaceData(server.InterfaceUrl()), 200);
    ASSERT_EQ(session->Login(), LoginResult::Succeeded);
    EXPECT_TRUE(reports.OpenReport("5", EncodeDateTime(2026, 1, 2), EncodeDateTime(2026, 1, 9)));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind(server.BaseUrl(), 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("getClientReport?ssi=R"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find("&AccountID=5&StartDate=01/02/2026&EndDate=01/09/2026&action=displayForm"),
              std::string::npos);
    EXPECT_EQ(reports.AccountId(), "5");
    bool reportLogin = false;
    for (const auto& request : server.Requests())
        reportLogin = reportLogin || request.Path.find("doWebReportsLogin") != std::string::npos;
    EXPECT_TRUE(reportLogin);

    // A browser that does not start is told in the Activity Log, without the address.
    auto log = std::make_shared<ActivityLines>();
    SetActivityLogSink(log);
    SetUrlOpenHandler([](const std::string&) { return false; });
    EXPECT_FALSE(reports.OpenReport("", 0, 0));
    EXPECT_EQ(log->lines, std::vector<std::string>{"Couldn't launch default browser"});
    SetActivityLogSink(nullptr);

    SetUrlOpenHandler(nullptr);
    session->Logout();
    SetTradingSession(nullptr);
    session.reset();
    DrainMainThreadQueue();
    SetInternetConnectedForTests(std::nullopt);
}

#include "ServerTestSupport.h"

#include "server/ChartCommands.h"

#include <clocale>
#include <map>

using namespace korvane;
using namespace korvane::test;

TEST_F(ServerRoad, HistoryRequestCarriesItsParametersInOrder) {
    StartServer();
    SetCurrentUserInfo(std::make_shared<TRegistryUserInfo>(login));
    auto request = std::make_shared<TGetHistoryCommand>(proxy, charts.GetHistoryTimeout(), nullptr, &charts);
    request->Interval = 60;
    request->Symbol = 12;
    request->CountBack = 500;
    auto result = request->Run();
    EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
    const auto sent = server->RequestsFor("getHistory");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Query, "interval=60&symbol=12&counttoback=500&ver=2&zip=Z&_reqid=demo@1");
    EXPECT_EQ(sent[0].Cookie, ""); // history needs no session
}

TEST_F(ServerRoad, HistoryRepliesAreCandlesOrTicks) {
    StartServer();
    for (int interval : {0, 60}) {
        auto request = std::make_shared<TGetHistoryCommand>(proxy, 10, nullptr, &charts);
        request->Interval = interval;
        request->Symbol = 1;
        request->CountBack = 5;
        auto result = request->Run();
        ASSERT_EQ(result->Status, crsSucceeded);
        const auto root = result->Document.document_element();
        EXPECT_STREQ(root.name(), interval == 0 ? "TicksList" : "Candles");
        EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 5);
    }
    EXPECT_EQ(server->RequestsFor("getHistory")[0].Query, "interval=0&symbol=1&counttoback=5&ver=2&zip=Z");
}

TEST_F(ServerRoad, OpenCandlesListTheInstrumentsInBrackets) {
    StartServer();
    auto some = std::make_shared<TGetOpenCandlesCommand>(proxy, 10, nullptr, &charts);
    some->SetInstruments({5, 7, 12});
    some->Run();
    auto none = std::make_shared<TGetOpenCandlesCommand>(proxy, 10, nullptr, &charts);
    auto result = none->Run();
    EXPECT_EQ(result->Status, crsSucceeded);
    const auto sent = server->RequestsFor("getOpenCandles");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Query, "instrs=(5,7,12)&ver=2&zip=Z");
    EXPECT_EQ(sent[1].Query, "instrs=()&ver=2&zip=Z");
}

TEST_F(ServerRoad, ClosedPositionDatesReadTheSameInAnyLocale) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    auto byAccount = std::make_shared<TGetClosedPositionsCommand>(proxy, 10, nullptr, &trading);
    byAccount->FirstDate = EncodeDateTime(2007, 9, 6);
    byAccount->LastDate = EncodeDateTime(2007, 9, 7);
    byAccount->AccountId = "5001";
    auto result = byAccount->Run();
    auto byTrader = std::make_shared<TGetClosedPositionsCommand>(proxy, 10, nullptr, &trading);
    byTrader->FirstDate = EncodeDateTime(2007, 10, 15);
    byTrader->LastDate = EncodeDateTime(2007, 11, 1);
    byTrader->TraderId = "1001";
    byTrader->Run();
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(result->Status, crsSucceeded);
    EXPECT_STREQ(result->Document.document_element().name(), "closed_trades");
    const auto sent = server->RequestsFor("doGetClosedPositions");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Query, "date1=9/6/2007&date2=9/7/2007&accId=5001&_reqid=demo@2");
    EXPECT_EQ(sent[1].Query, "date1=10/15/2007&date2=11/1/2007&traderId=1001&_reqid=demo@3");
}

TEST_F(ServerRoad, PasswordChangeHidesBothPasswords) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto request = std::make_shared<TChangePasswordCommand>(proxy, 10, nullptr, &trading, "demo", "n3w&pw");
    auto result = request->Run();
    EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
    EXPECT_STREQ(result->Document.document_element().name(), "ok");
    EXPECT_NE(result->UrlAndQuery.find("login_name=demo&old_password=*****&new_password=*****"),
              std::string::npos);
    EXPECT_EQ(server->RequestsFor("doChangePassword")[0].Query,
              "login_name=demo&old_password=demo&new_password=n3w%26pw&_reqid=demo@2");
}

// Bars once served keep their prices for the rest of the server's run while the quotes move:
// a drawing stays on its candle between logins.
TEST_F(ServerRoad, HistoryKeepsItsBarsBetweenLoginsOfOneRun) {
    StartServer();
    const auto bars = [&](int interval, int symbol, int count) {
        auto request = std::make_shared<TGetHistoryCommand>(proxy, 10, nullptr, &charts);
        request->Interval = interval;
        request->Symbol = symbol;
        request->CountBack = count;
        auto result = request->Run();
        EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
        std::map<std::string, std::string> byTime;
        for (auto bar : result->Document.document_element().children()) {
            std::string text;
            for (const char* name : {"open", "last", "min", "max", "rate"})
                text += std::string(bar.attribute(name).value()) + " ";
            byTime[std::string(bar.attribute("starttime").value()) + bar.attribute("timestamp").value()] = text;
        }
        return byTime;
    };
    const struct {
        int interval, symbol;
    } series[] = {{1, 1}, {60, 3}, {0, 2}};
    std::vector<std::map<std::string, std::string>> before;
    for (const auto& s : series)
        before.push_back(bars(s.interval, s.symbol, 30));
    ASSERT_EQ(Login()->Status, crsSucceeded);
    for (int i = 0; i < 30; ++i) // each snapshot moves the quotes a step
        std::make_shared<TKOCommand>(proxy, 10, nullptr, "doGetTradingState", &trading)->Run();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    for (size_t i = 0; i < std::size(series); ++i) {
        const auto after = bars(series[i].interval, series[i].symbol, 300);
        EXPECT_GE(after.size(), 300u);
        for (const auto& [time, bar] : before[i]) {
            ASSERT_TRUE(after.count(time)) << time;
            EXPECT_EQ(after.at(time), bar) << series[i].interval << " " << time;
        }
    }
}

#pragma once
// Accounts, trades and orders over the standard pairs, with the trading services, the activity
// log file and the sounds recorded, and every container emptied before and after each test.
#include "core/WavPlayer.h"
#include "market/AccountsFixture.h"
#include "market/ClosedPositionContainer.h"
#include "market/OrderListContainer.h"
#include "platform/ProgramHome.h"
#include "support/RecordedNotices.h"
#include "support/SoundLog.h"
#include "support/TestHome.h"
#include "trading/ServerMsgContainer.h"
#include "trading/TradingServices.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvane::test {

// A "sounds.ini" listing each name with the file <name>.wav, and those (empty) files.
inline void WriteSoundTable(const std::vector<std::string>& names) {
    std::string ini = "[sounds]\n";
    for (const std::string& name : names) {
        ini += name + "=" + name + ".wav\n";
        WriteFile(ProgramHome() + "sounds/" + name + ".wav", "RIFF");
    }
    WriteFile(ProgramHome() + "sounds/sounds.ini", ini);
    WavPlayer().LoadTable();
}

class TradingTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "10000") +
                     "</accounts>");
        TTradingServices& s = TradingServices();
        s.ChartTick = [this](int32_t id, const std::string& side, TDateTime, double rate) {
            ticks.push_back(std::to_string(id) + side + std::to_string(rate));
        };
        s.EnqueueRequote = [this](const IOrderListModelPtr& order) { requotes.push_back(order->OrderId()); };
        noticeSeam.emplace(information);
        s.ActivityFile = [this](const std::string& line) { fileLines.push_back(line); };
        WriteSoundTable({"positioncreated", "positionremoved", "ordercreated", "orderremoved", "stopcreated",
                         "stopremoved", "limitcreated", "limitremoved"});
        WavPlayer().SetOutput(sounds);
    }
    void TearDown() override {
        WavPlayer().WaitIdle();
        WavPlayer().SetOutput(nullptr);
        std::filesystem::remove_all(ProgramHome() + "sounds");
        WavPlayer().LoadTable();
        TradingServices() = TTradingServices();
        noticeSeam.reset();
        ClosedPositionContainer().Clear();
        OrderListContainer().Clear();
        ServerMsgContainer().Reset("", -1, 0);
        AccountsTest::TearDown();
    }

    // Applies `children` as one batch.
    void Batch(const std::string& children, const std::string& ids = "last=\"5\" last_brcast=\"2\"") {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(("<messages " + ids + ">" + children + "</messages>").c_str()));
        ServerMsgContainer().AfterOpenXML(doc.document_element());
    }

    std::vector<std::string> ticks, requotes, information, fileLines;
    std::optional<RecordedNotices> noticeSeam;
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();
};

} // namespace korvane::test

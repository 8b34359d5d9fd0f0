/*
 * Gives trading tests a base that observes as well as sets up. TradingTest loads accounts 1001 and
 * 1002 over AccountsTest, then binds itself in place of the live rate listener, the requote queue
 * and the activity file, so that every tick, requote id and file line is appended to one of its
 * string lists. Notices go to `information` through noticeSeam, and WavPlayer plays a freshly
 * written sound table into `sounds`. TearDown undoes each binding before clearing the containers
 * and running the base teardown, and Batch feeds hand-written server messages straight into
 * ServerMsgContainer.
 */
#pragma once
// Accounts, trades and orders over the standard pairs, with the chart ticks, re-quotes, notices,
// the activity log file and the sounds recorded, and every container emptied before and after
// each test.
#include "core/Seam.h"
#include "core/WavPlayer.h"
#include "market/AccountsFixture.h"
#include "market/ClosedPositionContainer.h"
#include "market/LiveRateListener.h"
#include "market/OrderListContainer.h"
#include "platform/ProgramHome.h"
#include "support/RecordedNotices.h"
#include "support/SoundLog.h"
#include "support/TestHome.h"
#include "trading/ServerMsgContainer.h"
#include "trading/ActivityFile.h"
#include "trading/RequotedOrders.h"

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
        // Each name gets its own file, sounds/<name>.wav, which the ini line just added points to.
        WriteFile(ProgramHome() + "sounds/" + name + ".wav", "RIFF");
    }
    WriteFile(ProgramHome() + "sounds/sounds.ini", ini);
    // The table is reloaded only after the ini is written, so the player sees exactly the names
    // listed.
    WavPlayer().LoadTable();
}

class TradingTest : public AccountsTest,
                    public ILiveRateListener,
                    public IRequotedOrders,
                    public IActivityFile {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "10000") +
                     "</accounts>");
        // From here until TearDown, this fixture receives the calls made through each bound seam.
        BindSeam<ILiveRateListener>(this);
        BindSeam<IRequotedOrders>(this);
        noticeSeam.emplace(information);
        BindSeam<IActivityFile>(this);
        WriteSoundTable({"positioncreated", "positionremoved", "ordercreated", "orderremoved", "stopcreated",
                         "stopremoved", "limitcreated", "limitremoved"});
        // Played sounds are logged to `sounds` instead of being played out.
        WavPlayer().SetOutput(sounds);
    }
    void TearDown() override {
        // Playback is waited out before the output is detached, so no sound is left writing to a
        // log that is going away.
        WavPlayer().WaitIdle();
        WavPlayer().SetOutput(nullptr);
        std::filesystem::remove_all(ProgramHome() + "sounds");
        // Reloading after the folder is removed leaves the player without the test's table for the
        // next test.
        WavPlayer().LoadTable();
        BindSeam<ILiveRateListener>(nullptr);
        BindSeam<IRequotedOrders>(nullptr);
        BindSeam<IActivityFile>(nullptr);
        noticeSeam.reset();
        ClosedPositionContainer().Clear();
        OrderListContainer().Clear();
        ServerMsgContainer().Reset("", -1, 0);
        AccountsTest::TearDown();
    }

    void NewRate(int32_t id, TQuoteSide side, TDateTime, double rate) override {
        // The text is the id, the side's text and std::to_string of the rate. For example, id 1 at
        // rate 1.3712 gives "1", the side text, then "1.371200".
        ticks.push_back(std::to_string(id) + QuoteSideText(side) + std::to_string(rate));
    }
    // Left empty: the tests only record ticks.
    void RefreshLastValues() override {}
    void EnqueueRequote(const IOrderListModelPtr& order) override { requotes.push_back(order->OrderId()); }
    void AddLine(const std::string& line) override { fileLines.push_back(line); }

    // Applies `children` as one batch.
    void Batch(const std::string& children, const std::string& ids = "last=\"5\" last_brcast=\"2\"") {
        pugi::xml_document doc;
        // ASSERT in a void function returns on a parse failure, so a malformed batch never reaches
        // the container.
        ASSERT_TRUE(doc.load_string(("<messages " + ids + ">" + children + "</messages>").c_str()));
        ServerMsgContainer().AfterOpenXML(doc.document_element());
    }

    std::vector<std::string> ticks, requotes, information, fileLines;
    std::optional<RecordedNotices> noticeSeam;
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();
};

} // namespace korvane::test

#include "shell/SettingUpdateNotify.h"

#include "market/SettingsContainer.h"
#include "settings/ProgramOptions.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

class SettingNotices : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsContainer().Clear();
        options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        displayWas = options->GetBoolDef("DisplayInterestUpdateMessage", true);
    }
    void TearDown() override {
        options->SetBool("DisplayInterestUpdateMessage", displayWas);
        SettingsContainer().Clear();
    }

    static void Send(const char* name, const char* value) {
        pugi::xml_document doc;
        auto s = doc.append_child("setting");
        s.append_attribute("act") = "U";
        s.append_attribute("name") = name;
        s.append_attribute("type") = "0";
        s.append_attribute("value") = value;
        SettingsContainer().ApplySettingMessage(s);
    }

    std::vector<std::string> shown, logged;
    TSettingUpdateNotify notify{{[this](const std::string& t) { shown.push_back(t); },
                                 [this](const std::string& t) { logged.push_back(t); }}};
    TProgramOptions* options = nullptr;
    bool displayWas = true;
};

TEST_F(SettingNotices, MarketClosingAndOpeningShowTheirNotices) {
    Send("MARKET_STATUS", "1");
    Send("MARKET_STATUS", "0");
    Send("OTHER_SETTING", "1");
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Market is closed for trading", "Market is open for trading"}));
}

TEST_F(SettingNotices, InterestUpdateOnEveryTwoAndOnAChangeButNotOnTheSameValue) {
    options->SetBool("DisplayInterestUpdateMessage", true);
    Send("TRADING_DAY_STATUS", "1"); // first heard: no change yet
    Send("TRADING_DAY_STATUS", "1"); // re-sent: nothing
    EXPECT_TRUE(shown.empty());
    Send("TRADING_DAY_STATUS", "2");
    Send("TRADING_DAY_STATUS", "2"); // 2 every time
    Send("TRADING_DAY_STATUS", "1"); // back to 1: a change
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "Interests are updated");
    EXPECT_TRUE(logged.empty());

    options->SetBool("DisplayInterestUpdateMessage", false);
    Send("TRADING_DAY_STATUS", "2");
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(logged, std::vector<std::string>{"Interests are updated"}) << "an Activity Log line instead";
}

} // namespace
} // namespace korvane

#pragma once
// The trading-system dialogs over three instruments (EUR/USD 1, USD/JPY 2, GBP/USD 3) and three
// accounts (ids 1001, 1002, 1003; numbers "A-1001"…; trading-system amounts 2.5, 1.5 and 0.75,
// the third with ACCOUNT_MIN_LOT_SIZE 2), message boxes recorded instead of shown.
#include "alerts/TradingSystemOutputs.h"
#include "core/MessageBox.h"
#include "market/AccountContainer.h"
#include "market/MarketFixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace korvane::test {

class TradingDialogsTest : public ::testing::Test {
protected:
    TradingDialogsTest() {
        LoadPairs(StandardPairs());
        std::string xml = "<accounts>";
        for (const char* id : {"1001", "1002", "1003"})
            xml +=
                std::string(R"(<account acct_id=")") + id + R"(" acct_n="A-)" + id +
                R"(" balance="1000" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>)";
        xml += "</accounts>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        AccountContainer().OpenFromXML(doc.first_child());
        const char* amounts[] = {"2.5", "1.5", "0.75"};
        for (int i = 0; i < AccountContainer().Count(); ++i)
            AccountContainer().Items(i).TR = amounts[i];
        LoadSettings(
            R"(<settings><setting name="ACCOUNT_MIN_LOT_SIZE" type="0" system_id="1001" value="1"/>)"
            R"(<setting name="ACCOUNT_MIN_LOT_SIZE" type="0" system_id="1002" value="1"/>)"
            R"(<setting name="ACCOUNT_MIN_LOT_SIZE" type="0" system_id="1003" value="2"/></settings>)");
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, TMsgDlgType) {
            messages.push_back(caption + ": " + text);
        });
    }
    ~TradingDialogsTest() override { SetMessageBoxHandler(nullptr); }

    // An output of that name drawn with "J", trend label "K", width 2; it sells with range 3, two
    // confirming events and hedge off.
    static TTradingSystemPointDescriptor& AddOutput(TTradingSystemPointDescriptorList& outputs,
                                                    const std::string& name, bool trading) {
        auto& out = static_cast<TTradingSystemPointDescriptor&>(outputs.AddOutput(name));
        out.VarName = name;
        out.DisplayName = name + " signal";
        out.tradingEnabled = trading;
        out.Graphic = "J";
        out.TrendLabel = "K";
        out.Width = 2;
        out.Action.BS = "S";
        out.Action.traderRange = 3;
        out.Action.eventCount = 2;
        return out;
    }

    std::vector<std::string> messages;
};

} // namespace korvane::test

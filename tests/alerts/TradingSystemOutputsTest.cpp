/*
 * Tests the reading, writing and copying of a trading-system output descriptor, its trading action
 * and the list that holds them. LoadFromXML is fed OUTpoint elements built from a fixed attribute
 * set plus extras, and the results show which pieces make loading fail, which defaults apply and
 * in what order pieces are read. SaveToXML is checked for attribute and child order and for a
 * round trip that gives back the same text. The list tests load accounts into the shared
 * AccountContainer first, so SetAllAccounts and SyncAccounts see them.
 */
#include "alerts/TradingSystemOutputs.h"
#include "core/WavPlayer.h"
#include "market/AccountContainer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

using namespace korvane;

namespace {

// A failed parse is reported with the text but does not stop the test; the empty document is still
// returned.
pugi::xml_document ParseXml(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
}

std::string XmlText(const pugi::xml_node& node) {
    std::ostringstream out;
    // format_raw prints with no indentation or line breaks, so two printed trees compare equal
    // only when their content matches exactly.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Every descriptor test starts from these attributes. Removing VarName, Graphic, LabelName or
// LabelPosition makes loading fail.
const char* const RequiredPart =
    R"(VarName="Buy" Description="Long entry" Graphic="Arrow" Size="3" Color="65280" LabelName="L" SymbolPosition="1" LabelPosition="2")";

// body defaults to a Name element holding the display name; an empty body tests an OUTpoint
// without Name.
bool LoadOutput(TTradingSystemPointDescriptor& output, const std::string& attributes,
                const std::string& body = "<Name><TXT>Buy it</TXT></Name>") {
    auto doc = ParseXml("<OUTpoint " + attributes + ">" + body + "</OUTpoint>");
    return output.LoadFromXML(doc.document_element());
}

// Replaces the container's accounts with the given ids, each with acct_n "N" plus its id. TR is
// then set by position, so this relies on the container keeping the XML order.
void LoadAccounts(const std::vector<std::pair<std::string, std::string>>& idsAndTr) {
    std::string xml = "<accounts>";
    for (const auto& [id, tr] : idsAndTr)
        xml +=
            R"(<account acct_id=")" + id + R"(" acct_n="N)" + id +
            R"(" balance="1000" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>)";
    xml += "</accounts>";
    auto doc = ParseXml(xml);
    AccountContainer().OpenFromXML(doc.child("accounts"));
    for (int i = 0; i < AccountContainer().Count(); ++i)
        AccountContainer().Items(i).TR = idsAndTr[static_cast<size_t>(i)].second;
}

} // namespace

// Only the base attributes plus IndicatorEnabled and AlertSoundFile are given, so every other
// field shows the value the loader falls back to.
TEST(TradingSystemOutput, AbsentAttributesTakeTheReadingDefaults) {
    bool ok = false;
    TTradingSystemPointDescriptor output;
    ok = LoadOutput(output, std::string(RequiredPart) + R"( IndicatorEnabled="1" AlertSoundFile="ding.wav")");
    ASSERT_TRUE(ok);
    EXPECT_EQ(output.VarName, "Buy");
    EXPECT_EQ(output.Description, "Long entry");
    EXPECT_EQ(output.Size, 3);
    // The Color attribute lands in SymbolColor, not in the Color field.
    EXPECT_EQ(output.SymbolColor, 65280u);
    EXPECT_EQ(output.LabelPosition, 2);
    EXPECT_EQ(output.DisplayName, "Buy it");
    EXPECT_FALSE(output.IndicatorEnabled); // no pane to show it in
    EXPECT_EQ(output.paintBarColor, 16711680u);
    EXPECT_EQ(output.TrendBackgroundColor, 16711680u);
    EXPECT_EQ(output.TrendPattern, 1);
    EXPECT_EQ(output.TrendLabelColor, 0u);
    EXPECT_FALSE(output.tradingEnabled);
    EXPECT_TRUE(output.AlertStandardSoundFlag);
    // A bare file name is joined onto SoundsFolder(), while the round-trip test shows an absolute
    // path kept as it is.
    EXPECT_EQ(output.SoundFilePath(), SoundsFolder() + "ding.wav");
    EXPECT_EQ(output.Action.eventCount, 1);
    EXPECT_EQ(output.Action.BS, "B");
    EXPECT_EQ(output.LastBarIndex, -1);
    EXPECT_EQ(output.LargestBarNumber, -1);
}

// Each case drops one attribute, and Description and SymbolColor show how far reading got.
// Dropping VarName stops before anything is read, Graphic stops after Description, and LabelName
// or LabelPosition stop after Color.
TEST(TradingSystemOutput, ARequiredPieceMissingFailsAndKeepsWhatWasRead) {
    struct Case {
        const char* Drop;
        std::string Description; // read before the missing piece, or not
        uint32_t SymbolColor;
    };
    for (const Case& c :
         {Case{"VarName", "", 0}, Case{"Graphic", "Long entry", 0}, Case{"LabelName", "Long entry", 65280},
          Case{"LabelPosition", "Long entry", 65280}}) {
        std::string attributes = RequiredPart;
        // Finds the attribute, then the quote that closes its value (the second quote after its
        // start), and erases name, equals sign and quoted value; the space before it stays.
        const size_t at = attributes.find(std::string(c.Drop) + "=");
        const size_t valueEnd = attributes.find('"', attributes.find('"', at) + 1);
        attributes.erase(at, valueEnd + 1 - at);
        bool ok = true;
        TTradingSystemPointDescriptor output;
        ok = LoadOutput(output, attributes + R"( alertEnabled="1")");
        EXPECT_FALSE(ok) << c.Drop;
        EXPECT_EQ(output.Description, c.Description) << c.Drop;
        EXPECT_EQ(output.SymbolColor, c.SymbolColor) << c.Drop;
        EXPECT_FALSE(output.alertEnabled) << c.Drop; // read after the required ones
    }
    bool ok = true;
    TTradingSystemPointDescriptor noName;
    // With every attribute present but no Name element, loading fails only after the optional
    // attributes were read, so alertEnabled is already set.
    ok = LoadOutput(noName, RequiredPart + std::string(R"( alertEnabled="1")"), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(noName.alertEnabled);
    TTradingSystemPointDescriptor bad;
    std::string badSize = RequiredPart;
    // The 8 is the length of Size="3". A non-numeric Size also makes loading fail.
    badSize.replace(badSize.find("Size=\"3\""), 8, "Size=\"big\"");
    ok = LoadOutput(bad, badSize);
    EXPECT_FALSE(ok);
}

// Lower-case and capitalised true and false, and 1 and 0, are all accepted for boolean attributes.
TEST(TradingSystemOutput, BooleansReadInBothForms) {
    struct Case {
        const char* Text;
        bool Value;
    };
    for (const Case& c :
         {Case{"true", true}, Case{"false", false}, Case{"True", true}, Case{"1", true}, Case{"0", false}}) {
        bool ok = false;
        TTradingSystemPointDescriptor output;
        ok = LoadOutput(output, std::string(RequiredPart) + " tradingEnabled=\"" + c.Text +
                                    "\" AlertStandardSoundFlag=\"" + c.Text + "\"");
        ASSERT_TRUE(ok) << c.Text;
        EXPECT_EQ(output.tradingEnabled, c.Value) << c.Text;
        EXPECT_EQ(output.AlertStandardSoundFlag, c.Value) << c.Text;
    }
}

// Every field gets a value different from its default, so each one must appear in the saved
// attributes. The expected list below fixes both which attributes are written and their order.
TEST(TradingSystemOutput, SaveThenLoadGivesEverythingBackInOrder) {
    TTradingSystemPointDescriptor output;
    output.VarName = "Sell";
    output.Description = "Short & exit";
    output.Graphic = "Dot";
    output.Size = 7;
    output.SymbolColor = 123;
    output.LabelName = "S";
    output.SymbolPosition = 2;
    output.LabelPosition = 3;
    output.GraphicEnabled = true;
    output.paintBarEnabled = true;
    output.alertEnabled = true;
    output.tradingEnabled = true;
    output.trendEnabled = true;
    output.IndicatorEnabled = true;
    output.IndicatorFrameID = "20260101120000555";
    output.paintBarColor = 4444;
    output.AlertMessage = "Sell now";
    output.AlertStandardSoundFlag = false;
    output.AlertSoundFile = "/tmp/sell.wav";
    output.TrendShowVerLines = true;
    output.TrendBackgroundColor = 777;
    output.TrendPattern = 6;
    output.TrendLabel = "down";
    output.TrendLabelColor = 888;
    output.Color = 999;
    output.Style = 2;
    output.Width = 4;
    output.EventSequenceCount = 5;
    output.DisplayName = "Sell it";
    output.Action.amount = 2.5;
    output.Action.traderRange = 3;
    output.Action.hedge = true;
    output.Action.BS = "S";
    output.Action.eventCount = 4;
    output.Action.setAinfo("1001", true, 1.5);
    output.Action.setAinfo("1002", false, 0.25);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("OUTpointList");
    output.SaveToXML(root);
    const pugi::xml_node saved = root.child("OUTpoint");
    std::vector<std::string> names;
    for (pugi::xml_attribute a : saved.attributes())
        names.push_back(a.name());
    // Color goes out as PointColors, Style as PointStyle and Width as PointWidth, while
    // SymbolColor is written under Color. DisplayName is not an attribute; it is written as the
    // Name child.
    EXPECT_EQ(names, (std::vector<std::string>{"VarName",
                                               "Description",
                                               "Graphic",
                                               "Size",
                                               "Color",
                                               "LabelName",
                                               "SymbolPosition",
                                               "LabelPosition",
                                               "GraphicEnabled",
                                               "paintBarEnabled",
                                               "alertEnabled",
                                               "tradingEnabled",
                                               "trendEnabled",
                                               "IndicatorEnabled",
                                               "IndicatorFrameID",
                                               "paintBarColor",
                                               "AlertMessage",
                                               "AlertStandardSoundFlag",
                                               "AlertSoundFile",
                                               "TrendShowVerLines",
                                               "TrendBackgroundColor",
                                               "TrendPattern",
                                               "TrendLabel",
                                               "TrendLabelColor",
                                               "PointColors",
                                               "PointStyle",
                                               "PointWidth",
                                               "EventSequenceCount"}));
    // TradingAction is the first child and Name the last.
    EXPECT_STREQ(saved.first_child().name(), "TradingAction");
    EXPECT_STREQ(saved.last_child().name(), "Name");
    // Booleans are written as 1 and 0, and doubles without trailing zeros, as in 2.5 and 0.25.
    // Accounts are written in the order setAinfo added them.
    EXPECT_EQ(
        XmlText(saved.child("TradingAction")),
        R"(<TradingAction amount="2.5" traderRange="3" hedge="1" BS="S" eventCount="4"><aList>)"
        R"(<aItem acctID="1001" enabled="1" amount="1.5"/><aItem acctID="1002" enabled="0" amount="0.25"/></aList></TradingAction>)");

    TTradingSystemPointDescriptor reread;
    // Reading the saved element and saving it again must give the same text, so every written
    // value is also read back.
    ASSERT_TRUE(reread.LoadFromXML(saved));
    pugi::xml_document again;
    pugi::xml_node root2 = again.append_child("OUTpointList");
    reread.SaveToXML(root2);
    EXPECT_EQ(XmlText(again), XmlText(doc));
    EXPECT_EQ(reread.Action.AccountCount(), 2);
    EXPECT_EQ(reread.SoundFilePath(), "/tmp/sell.wav");
}

// The action already holds values before loading. With no TradingAction element, or one without
// amount, nothing changes, not even BS or the accounts the element lists.
TEST(TradingAction, ReadingRules) {
    TtradingAction action;
    action.amount = 3.0;
    action.BS = "S";
    action.setAinfo("7", true, 2.0);
    for (const char* withoutAmount :
         {R"(<n/>)", R"(<n><TradingAction BS="B" eventCount="9"><aList/></TradingAction></n>)"}) {
        auto doc = ParseXml(withoutAmount);
        action.LoadFromXML(doc.document_element());
        EXPECT_EQ(action.amount, 3.0) << withoutAmount;
        EXPECT_EQ(action.BS, "S") << withoutAmount;
        EXPECT_EQ(action.AccountCount(), 1) << withoutAmount;
    }

    // An amount with a decimal comma still reads as 0.5. Absent attributes go back to B, 1, 0 and
    // false instead of keeping earlier values; eventCount was 9 in a skipped element.
    auto doc = ParseXml(
        R"(<n><TradingAction amount="0,5"><aList><aItem acctID="8" enabled="1" amount="1.25"/>)"
        R"(<other acctID="9" enabled="0" amount="2"/></aList><aList><aItem acctID="8" enabled="0" amount="4"/></aList></TradingAction></n>)");
    action.LoadFromXML(doc.document_element());
    EXPECT_EQ(action.amount, 0.5);
    EXPECT_EQ(action.BS, "B");
    EXPECT_EQ(action.eventCount, 1);
    EXPECT_EQ(action.traderRange, 0);
    EXPECT_FALSE(action.hedge);
    // Every child of every list counts; a repeated account keeps its last values.
    ASSERT_EQ(action.AccountCount(), 2);
    EXPECT_EQ(action.Accounts()[0].acctID, "8");
    EXPECT_FALSE(action.Accounts()[0].enabled);
    EXPECT_EQ(action.Accounts()[0].amount, 4.0);
    EXPECT_EQ(action.Accounts()[1].acctID, "9");
}

// An empty id throws logic_error and leaves the account list empty.
TEST(TradingAction, SetAinfoRefusesAnEmptyAccount) {
    TtradingAction action;
    try {
        action.setAinfo("", true, 1.0);
        FAIL() << "an empty acctID was taken";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Bad acctID in TtradingAction.setAinfo");
    }
    EXPECT_EQ(action.AccountCount(), 0);
}

// Both kinds of reset clear the bar index, largest bar number and consecutive count. Only a full
// reset also clears EventSequenceCount.
TEST(TradingSystemOutput, ResetStateKeepsOrClearsTheTradeCount) {
    TTradingSystemPointDescriptor output;
    for (bool full : {false, true}) {
        output.LastBarIndex = 12;
        output.LargestBarNumber = 40;
        output.ConsecutiveCount = 2;
        output.EventSequenceCount = 3;
        output.ResetState(full);
        EXPECT_EQ(output.LastBarIndex, -1);
        EXPECT_EQ(output.LargestBarNumber, -1);
        EXPECT_EQ(output.ConsecutiveCount, 0);
        EXPECT_EQ(output.EventSequenceCount, full ? 0 : 3) << full;
    }
}

// AssignTradingSettings copies alert, action and event count but keeps its own VarName and leaves
// GraphicEnabled and Description alone. AssignTradingOutput takes the name and description but not
// the alert or action. Assign copies everything except the counters.
TEST(TradingSystemOutput, CopiesTakeTheirOwnShareOfTheSettings) {
    TTradingSystemPointDescriptor source;
    source.VarName = "Src";
    source.Description = "from definition";
    source.alertEnabled = true;
    source.GraphicEnabled = true;
    source.EventSequenceCount = 6;
    source.Action.BS = "S";
    source.Action.setAinfo("3", true, 1.0);

    TTradingSystemPointDescriptor settings;
    settings.VarName = "Mine";
    settings.AssignTradingSettings(source);
    EXPECT_EQ(settings.VarName, "Mine");
    EXPECT_TRUE(settings.alertEnabled);
    EXPECT_FALSE(settings.GraphicEnabled);
    EXPECT_EQ(settings.EventSequenceCount, 6);
    EXPECT_EQ(settings.Action.BS, "S");
    EXPECT_TRUE(settings.Description.empty());

    TTradingSystemPointDescriptor definition;
    definition.AssignTradingOutput(source);
    EXPECT_EQ(definition.VarName, "Src");
    EXPECT_EQ(definition.Description, "from definition");
    EXPECT_FALSE(definition.alertEnabled);
    EXPECT_EQ(definition.Action.BS, "B");

    TTradingSystemPointDescriptor whole;
    whole.Assign(source);
    EXPECT_EQ(whole.VarName, "Src");
    EXPECT_TRUE(whole.GraphicEnabled);
    EXPECT_EQ(whole.EventSequenceCount, 0); // counters stay the copy's own
    EXPECT_EQ(whole.Action.AccountCount(), 1);
}

// SetAllAccounts gives each output one entry per container account, enabled only when the account
// is selected and with the account's TR as the amount. SyncAccounts then drops closed accounts,
// keeps the choices already made for open ones, and adds new ones disabled with their TR.
TEST(TradingSystemOutputList, AccountsFollowTheAccountContainer) {
    LoadAccounts({{"1001234", "2.5"}, {"1001235", "1.5"}});
    // This deselection is what leaves the 1001235 entries disabled.
    AccountContainer().Items(1).SetSelected(false);
    TTradingSystemPointDescriptorList outputs;
    outputs.AddOutput("a");
    outputs.AddOutput("b");
    outputs.SetAllAccounts();
    for (int i = 0; i < 2; ++i) {
        const auto& accounts = outputs.Output(i).Action.Accounts();
        ASSERT_EQ(accounts.size(), 2u);
        EXPECT_TRUE(accounts[0].enabled);
        EXPECT_EQ(accounts[0].amount, 2.5);
        EXPECT_FALSE(accounts[1].enabled);
        EXPECT_EQ(accounts[1].amount, 1.5);
    }
    // A choice made on output 0 only, so the sync below can show that it survives.
    outputs.Output(0).Action.setAinfo("1001235", true, 9.0);

    // 1001234 closed, 1001236 opened.
    LoadAccounts({{"1001235", "1.5"}, {"1001236", "0.75"}});
    outputs.SyncAccounts();
    const auto& accounts = outputs.Output(0).Action.Accounts();
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].acctID, "1001235");
    EXPECT_TRUE(accounts[0].enabled); // the choice made stays
    EXPECT_EQ(accounts[0].amount, 9.0);
    EXPECT_EQ(accounts[1].acctID, "1001236");
    EXPECT_FALSE(accounts[1].enabled);
    EXPECT_EQ(accounts[1].amount, 0.75);
}

// CollectIndicatorFrames appends the frame ids of outputs with IndicatorEnabled after what the
// vector already holds and returns how many it added, 2 here. HasIndicatorFrame matches only
// enabled outputs, so P2 is not found.
TEST(TradingSystemOutputList, IndicatorFrames) {
    TTradingSystemPointDescriptorList outputs;
    for (const char* frame : {"P1", "P2", "P3"}) {
        auto& o = static_cast<TTradingSystemPointDescriptor&>(outputs.AddOutput(frame));
        o.IndicatorFrameID = frame;
    }
    outputs.Output(0).IndicatorEnabled = true;
    outputs.Output(2).IndicatorEnabled = true;
    std::vector<std::string> frames{"X"};
    EXPECT_EQ(outputs.CollectIndicatorFrames(frames), 2);
    EXPECT_EQ(frames, (std::vector<std::string>{"X", "P1", "P3"}));
    EXPECT_TRUE(outputs.HasIndicatorFrame("P3"));
    EXPECT_FALSE(outputs.HasIndicatorFrame("P2"));
}

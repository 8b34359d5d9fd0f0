#include "server/EndPoints.h"
#include "server/ServerErrors.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

const char* ServiceDefinition = R"(<interface version="3.2">
  <application><name>Other</name><compose><service ref="ghost"/></compose></application>
  <application>
    <name>FOREX-Trading</name>
    <compose><service ref="trader"/><service ref="charts"/><service ref="plain"/></compose>
  </application>
  <service-instance>
    <name>trader</name><type>dev.trader-request</type>
    <binding><url>http://srv:80/tr</url><secure type="none"/></binding>
    <binding><url>https://srv:443/tr</url><secure type="ssl"/><enabled>true</enabled></binding>
    <binding><url>https://backup:443/tr</url><secure type="ssl"/><enabled>false</enabled></binding>
  </service-instance>
  <service-instance>
    <name>charts</name><type>dev.charts</type>
    <binding><url>http://old:80/ch</url><secure type="none"/></binding>
    <binding><url>http://new:80/ch</url><secure type="none"/></binding>
  </service-instance>
  <service-instance>
    <name>plain</name><type>dev.utils</type>
    <binding><url>http://srv:80/ut</url></binding>
  </service-instance>
  <service-definition><type>dev.trader-request</type>
    <end-point id="doBeginTradeSession" href="login"/>
    <end-point id="KeepAlive" href="ka"/>
  </service-definition>
  <service-definition><type>dev.charts</type>
    <end-point id="getHistory" href="hist"/>
  </service-definition>
  <service-definition><type>dev.utils</type>
    <end-point id="getHelp1" href="help"/>
  </service-definition>
</interface>)";

const char* ServerListXml = R"(<version>
  <Trading>
    <IP value="srv"/><port value="8080"/><SSL use="yes" port="8443"/>
    <Logon value="/tr/login"/>
    <createOrderWithSL value="tr/order"/>
    <Talkback value="https://reports.example/tb"/>
    <NoSuchBinding value="x"/>
  </Trading>
  <Charts>
    <IP value="charts"/><port value="81"/><SSL use="NO" port="444"/>
    <getHistory value="/hist"/>
  </Charts>
  <Hostless>
    <help1 value="http://help.example/h1"/>
  </Hostless>
  <ForexTools><tool title="Calc" URL="http://t"/></ForexTools>
</version>)";

struct EndPointsTest : ::testing::Test {
    void SetUp() override { EndPoints().Clear(); }
    void Load(const char* text, bool serviceDefinition) {
        ASSERT_TRUE(doc.load_string(text));
        loaded = serviceDefinition ? EndPoints().LoadServiceDefinition(doc.document_element())
                                   : EndPoints().LoadServerList(doc.document_element());
    }
    std::string NotFoundText(const std::string& name, bool secure) {
        try {
            EndPoints().UrlFor(name, secure);
        } catch (const TURLNotFoundException& e) {
            return e.what();
        }
        return "found";
    }
    pugi::xml_document doc;
    bool loaded = false;
};

} // namespace

TEST_F(EndPointsTest, ServiceDefinitionGivesEveryServiceItsEndPoints) {
    Load(ServiceDefinition, true);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(EndPoints().Loaded());
    struct Case {
        const char* name;
        bool secure;
        const char* url;
    } cases[] = {
        {"doBeginTradeSession", true, "https://srv:443/tr/login"}, // the disabled later binding is skipped
        {"doBeginTradeSession", false, "http://srv:80/tr/login"},
        {"doKeepAlive", true, "https://srv:443/tr/ka"}, // "do" dropped: "KeepAlive"
        {"getHistory", false, "http://new:80/ch/hist"}, // same kind twice: the later wins
        {"getHistory", true, "http://new:80/ch/hist"},  // no secure binding: the plain one
        {"getHelp1", true, "http://srv:80/ut/help"},    // no "secure" child: plain
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndPoints().UrlFor(c.name, c.secure), c.url) << c.name << " secure " << c.secure;
}

TEST_F(EndPointsTest, UnknownEndPointNamesTheLastSearch) {
    Load(ServiceDefinition, true);
    EXPECT_EQ(NotFoundText("getMessages", true), "URL for getMessages not found!");
    EXPECT_EQ(NotFoundText("doDeleteOrder", true), "URL for DeleteOrder not found!");
}

TEST_F(EndPointsTest, NothingLoadedFindsNothing) {
    EXPECT_FALSE(EndPoints().Loaded());
    EXPECT_EQ(NotFoundText("getHistory", false), "URL for getHistory not found!");
}

TEST_F(EndPointsTest, WithoutTheTradingApplicationTheLoadFails) {
    Load(R"(<interface><application><name>Other</name></application></interface>)", true);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(EndPoints().Loaded());
}

TEST_F(EndPointsTest, LastComposeEntryDecidesTheAnswer) {
    Load(R"(<interface>
      <application><name>FOREX-Trading</name><compose><service ref="a"/><service ref="missing"/></compose></application>
      <service-instance><name>a</name><type>t</type><binding><url>http://h/a</url></binding></service-instance>
      <service-definition><type>t</type><end-point id="getHistory" href="x"/></service-definition>
    </interface>)",
         true);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(EndPoints().UrlFor("getHistory", false), "http://h/a/x"); // what was added stays
}

TEST_F(EndPointsTest, ServerListDocumentIsReadToo) {
    Load(ServerListXml, false);
    EXPECT_TRUE(loaded);
    struct Case {
        const char* name;
        bool secure;
        const char* url;
    } cases[] = {
        {"doBeginTradeSession", true, "https://srv:8443/tr/login"}, // "yes" in lower case turns SSL on
        {"doBeginTradeSession", false, "http://srv:8080/tr/login"},
        {"doPlaceEntryOrder", false, "http://srv:8080/tr/order"}, // one binding name, four methods
        {"doPlaceOrderWithStopAndLimitOrders", true, "https://srv:8443/tr/order"},
        {"doTalkbackSubmission", true, "https://reports.example/tb"}, // a whole URL of its own
        {"getHistory", true, "http://charts:81/hist"},                // SSL "NO": plain only
        {"getHelp1", false, "http://help.example/h1"},                // group without a host
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndPoints().UrlFor(c.name, c.secure), c.url) << c.name;
}

TEST(CommandNamesTable, MapsBindingNamesInTableOrder) {
    EXPECT_EQ(CommandNames().size(), 39u);
    EXPECT_EQ(MethodsForBinding("createOrderWithSL"),
              (std::vector<std::string>{"doPlaceEntryOrder", "doPlaceOrderWithStopOrder",
                                        "doPlaceOrderWithLimitOrder", "doPlaceOrderWithStopAndLimitOrders"}));
    EXPECT_EQ(MethodsForBinding("help3"), std::vector<std::string>{"getHelp3"});
    EXPECT_TRUE(MethodsForBinding("logon").empty()); // names compare exactly
}

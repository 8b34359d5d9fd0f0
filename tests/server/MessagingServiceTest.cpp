#include "server/MessagingService.h"

#include "server/EndPoints.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace korvane;

namespace {

// A service-definition document whose messaging instance carries the given acknowledge option.
pugi::xml_document InterfaceDocument(const char* acknowledge) {
    std::string text =
        "<interface version='7'>"
        "<application><name>FOREX-Trading</name><compose><service ref='msg'/></compose></application>"
        "<service-instance><name>msg</name><type>dev.bizMessaging</type>"
        "<binding><url>http://127.0.0.1:1/msg</url><secure type='none'/></binding>";
    if (acknowledge)
        text += std::string("<options><acknowledge-mode>") + acknowledge + "</acknowledge-mode></options>";
    text += "</service-instance><service-definition><type>dev.bizMessaging</type>"
            "<end-point id='getMessages' href='getMessages'/></service-definition></interface>";
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    return doc;
}

} // namespace

TEST(MessagingService, CounterLimitsFollowTheRefreshRate) {
    SetDefaultMessagingWarningLimit(3);
    TMessagingService service(std::make_shared<TProxyServer>());
    service.Reset();
    struct Case {
        int seconds;
        int timeoutFailureLimit;
    };
    for (const Case c : {Case{9, 6}, Case{3, 12}, Case{5, 10}}) {
        service.SetRefreshRate(c.seconds);
        EXPECT_EQ(service.Period(), c.seconds);
        EXPECT_EQ(service.Counter(sekTimeout).FailureLimit, c.timeoutFailureLimit);
        EXPECT_EQ(service.Counter(sekConnection).FailureLimit, 5);
        EXPECT_EQ(service.Counter(sekServerFailure).FailureLimit, 5);
        EXPECT_EQ(service.Counter(sekConnection).WarningLimit, 3);
    }
    EXPECT_EQ(service.Counter(sekApplication).FailureLimit, 10);
    EXPECT_EQ(service.Counter(sekAuthorization).FailureLimit, 0);
}

TEST(MessagingService, WarningLimitsStayWithinOneToFive) {
    SetDefaultMessagingWarningLimit(0);
    EXPECT_EQ(DefaultMessagingWarningLimit(), 1);
    SetDefaultMessagingWarningLimit(9);
    EXPECT_EQ(DefaultMessagingWarningLimit(), 5);
    SetMessagingWarningLimit(-3);
    EXPECT_EQ(MessagingWarningLimit(), 1);
}

TEST(MessagingService, StartWithoutReceiverRaisesAndDoesNotPoll) {
    TMessagingService service(std::make_shared<TProxyServer>());
    try {
        service.StartPolling(nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OnMessage event not assigned for Messaging Service");
    }
    EXPECT_TRUE(service.IsStopped());
    EXPECT_FALSE(service.PollRequest());
}

TEST(MessagingService, AcknowledgeModeFromTheDefinitions) {
    struct Case {
        const char* option;
        bool acknowledge;
        int pollTimeout;
    };
    for (const Case c : {Case{"ENABLED", true, 7}, Case{"disabled", false, 30}, Case{nullptr, false, 30}}) {
        auto doc = InterfaceDocument(c.option);
        ASSERT_TRUE(EndPoints().LoadServiceDefinition(doc.document_element()));
        TMessagingService service(std::make_shared<TProxyServer>());
        EXPECT_FALSE(service.ConfigureFromInterface(doc.document_element()));
        EXPECT_EQ(service.AcknowledgeMode(), c.acknowledge) << (c.option ? c.option : "none");
        EXPECT_EQ(service.GetPollTimeout(), c.pollTimeout);
    }

    pugi::xml_document version;
    version.load_string(
        "<version><Trading><GetMessages value='m' acknowledge-mode='enabled'/></Trading></version>");
    TMessagingService service(std::make_shared<TProxyServer>());
    EXPECT_TRUE(service.ConfigureFromVersion(version.document_element()));
    EXPECT_TRUE(service.AcknowledgeMode());
    EXPECT_EQ(service.GetPollTimeout(), 7);
}

TEST(MessagingService, AcknowledgedTimeoutsNeverPassTheWarningLimit) {
    auto doc = InterfaceDocument("enabled");
    ASSERT_TRUE(EndPoints().LoadServiceDefinition(doc.document_element()));
    SetDefaultMessagingWarningLimit(2);
    TMessagingService service(std::make_shared<TProxyServer>());
    service.Reset();
    service.SetRefreshRate(3);
    service.ConfigureFromInterface(doc.document_element());
    auto result = std::make_shared<TKOCommandResult>();
    for (int i = 0; i < 20; ++i) {
        service.Counter(sekTimeout).Count += 1;
        service.ReportError(secTransport, result);
    }
    EXPECT_EQ(service.Counter(sekTimeout).Count, 2);
}

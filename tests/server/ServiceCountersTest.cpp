#include "core/MainThread.h"
#include "platform/InternetState.h"
#include "server/ServerErrors.h"
#include "server/Service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;

namespace {

struct Event {
    std::string What; // "failed", "degraded", "restored", "notified"
    int Category;
    int Kind;
    int Count;
};

struct ServiceCounters : ::testing::Test {
    void SetUp() override {
        SetInternetConnectedForTests(true);
        service.SetFailedHandler(
            [this](int cat, const ServiceErrorCounter& c, TService*, const TKOCommandResultPtr&) {
                events.push_back({"failed", cat, c.Kind, c.Count});
            });
        service.SetDegradedHandler(
            [this](int cat, const ServiceErrorCounter& c, TService*, const TKOCommandResultPtr&) {
                events.push_back({"degraded", cat, c.Kind, c.Count});
            });
        service.SetRestoredHandler([this](TService*, const TKOCommandResultPtr&) {
            events.push_back({"restored", 4, -1, 0});
        });
        service.ErrorNotification = [this](int cat, const ServiceErrorCounter& c, TService*,
                                           const TKOCommandResultPtr&) {
            notified.push_back({"notified", cat, c.Kind, c.Count});
        };
    }
    void TearDown() override { SetInternetConnectedForTests(std::nullopt); }

    // One failed request: an HTTP status (151) when status > 0, else the given exception.
    void Fail(int httpStatus) {
        auto result = std::make_shared<TKOCommandResult>();
        result->HttpStatus = httpStatus;
        service.ClassifyFailure(result, "", false,
                                std::make_exception_ptr(ETransportError(151, "HTTP error")));
        DrainMainThreadQueue();
    }
    void Fail(std::exception_ptr error) {
        service.ClassifyFailure(std::make_shared<TKOCommandResult>(), "", false, error);
        DrainMainThreadQueue();
    }
    void Succeed() {
        service.OnSuccess(std::make_shared<TKOCommandResult>(), false);
        DrainMainThreadQueue();
    }

    TService service{std::make_shared<TProxyServer>(), "dev.test"};
    std::vector<Event> events;
    std::vector<Event> notified;
};

} // namespace

TEST_F(ServiceCounters, ConnectionErrorsDegradeThenFailAndSuccessRestores) {
    for (int i = 1; i <= 10; ++i)
        Fail(std::make_exception_ptr(ETransportError(10061, "refused")));
    ASSERT_EQ(events.size(), 9u); // the first error stays below the warning limit
    EXPECT_EQ(events.front().What, "degraded");
    EXPECT_EQ(events.front().Count, 2);
    EXPECT_EQ(events[7].What, "degraded");
    EXPECT_EQ(events.back().What, "failed");
    EXPECT_EQ(events.back().Count, 10);
    EXPECT_EQ(events.back().Kind, sekConnection);
    EXPECT_EQ(events.back().Category, secTransport);
    EXPECT_EQ(notified.size(), 10u);

    Succeed();
    EXPECT_EQ(events.back().What, "restored");
    EXPECT_EQ(service.Counter(sekConnection).Count, 0);
}

TEST_F(ServiceCounters, SuccessInBetweenStartsCountingAgain) {
    Fail(std::make_exception_ptr(ETransportError(301, "Timeout")));
    Succeed();
    Fail(std::make_exception_ptr(ETransportError(301, "Timeout")));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, "restored");
    EXPECT_EQ(service.Counter(sekTimeout).Count, 1);
}

TEST_F(ServiceCounters, Http401FailsAtOnce) {
    Fail(401);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, "failed");
    EXPECT_EQ(events[0].Kind, sekAuthorization);
    EXPECT_EQ(events[0].Category, secHttpStatus);
}

TEST_F(ServiceCounters, EachFailureGoesToItsCounter) {
    struct Case {
        const char* label;
        std::exception_ptr error;
        int httpStatus;
        ServiceErrorKind kind;
        int category;
    } cases[] = {
        {"500", std::make_exception_ptr(ETransportError(151, "")), 500, sekServerFailure, secHttpStatus},
        {"501", std::make_exception_ptr(ETransportError(151, "")), 501, sekConnection, secHttpStatus},
        {"403", std::make_exception_ptr(ETransportError(151, "")), 403, sekConnection, secHttpStatus},
        {"400", std::make_exception_ptr(ETransportError(151, "")), 400, sekConnection, secHttpStatus},
        {"time-out", std::make_exception_ptr(ETransportError(301, "")), -1, sekTimeout, secTransport},
        {"10060", std::make_exception_ptr(ETransportError(10060, "")), -1, sekTimeout, secTransport},
        {"firewall", std::make_exception_ptr(ETransportError(118, "")), -1, sekConnection, secTransport},
        {"certificate", std::make_exception_ptr(ETransportError(270, "")), -1, sekConnection, secTransport},
        {"bad XML", std::make_exception_ptr(TXMLErrorException("Bad XML response")), -1, sekApplication,
         secBadXml},
        {"error reply", std::make_exception_ptr(TServerErrorException("Server error recieved")), -1,
         sekApplication, secServerError},
        {"other", std::make_exception_ptr(std::runtime_error("x")), -1, sekApplication, secOther},
    };
    for (const auto& c : cases) {
        notified.clear();
        service.Start(); // counters back to 0
        auto result = std::make_shared<TKOCommandResult>();
        result->HttpStatus = c.httpStatus;
        EXPECT_FALSE(service.ClassifyFailure(result, "", false, c.error)) << c.label;
        DrainMainThreadQueue();
        EXPECT_EQ(service.Counter(c.kind).Count, 1) << c.label;
        ASSERT_EQ(notified.size(), 1u) << c.label;
        EXPECT_EQ(notified[0].Category, c.category) << c.label;
    }
    service.Stop();
}

TEST_F(ServiceCounters, UnknownTransportCodeCountsNothing) {
    EXPECT_FALSE(service.ClassifyFailure(std::make_shared<TKOCommandResult>(), "", false,
                                         std::make_exception_ptr(ETransportError(999, "odd"))));
    for (auto kind : {sekConnection, sekAuthorization, sekServerFailure, sekTimeout, sekApplication})
        EXPECT_EQ(service.Counter(kind).Count, 0);
    DrainMainThreadQueue();
    EXPECT_TRUE(notified.empty());
}

TEST_F(ServiceCounters, WithoutInternetNothingIsCountedAndTheConnectionIsLost) {
    SetInternetConnectedForTests(false);
    Fail(std::make_exception_ptr(ETransportError(10061, "refused")));
    EXPECT_EQ(service.Counter(sekConnection).Count, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, "failed");
    EXPECT_EQ(events[0].Kind, sekNoInternet);
}

TEST_F(ServiceCounters, SwitchedOffClassificationAnswersAtOnce) {
    service.ClassifyFailures = false;
    Fail(500);
    EXPECT_EQ(service.Counter(sekServerFailure).Count, 0);
    EXPECT_TRUE(events.empty());
    service.SignalState = false;
    Succeed();
    EXPECT_TRUE(events.empty());
}

TEST(ServiceDocuments, VersionDocumentNeedsItsRoot) {
    TService service(std::make_shared<TProxyServer>(), "dev.test");
    pugi::xml_document doc;
    doc.load_string("<interface version=\"3.2\"/>");
    EXPECT_FALSE(service.ConfigureFromInterface(doc.document_element()));
    EXPECT_EQ(service.InterfaceVersionText(), "3.2");
    try {
        service.ConfigureFromVersion(doc.document_element());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad version file");
    }
    doc.load_string("<version/>");
    EXPECT_TRUE(service.ConfigureFromVersion(doc.document_element()));
    EXPECT_EQ(service.InterfaceVersionText(), "unavailable (Server 1.6)");
}

TEST(CommandResult, CloneCopiesTheReplyButNoTimes) {
    TKOCommandResult result;
    result.CommandName = "getHistory";
    result.HttpStatus = 500;
    result.Status = crsFailed;
    result.Sent = 1.5;
    result.OriginKind = 6;
    result.Secrets = {"abc"};
    result.Document.load_string("<messages last=\"120\"/>");
    const auto copy = result.Clone();
    EXPECT_EQ(copy->CommandName, "getHistory");
    EXPECT_EQ(copy->HttpStatus, 500);
    EXPECT_EQ(copy->Status, crsFailed);
    EXPECT_EQ(copy->Sent, 0);
    EXPECT_EQ(copy->OriginKind, 0);
    EXPECT_EQ(copy->Document.document_element().attribute("last").as_int(), 120);
    EXPECT_EQ(copy->Masked("x abc y"), "x ***** y");
    EXPECT_TRUE(TKOCommandResult().Clone()->DocumentText().empty());
}

#include "platform/IcmpEcho.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(IcmpEcho, LoopbackAnswersOrReportsUnavailable) {
    // Whether unprivileged ping sockets are allowed depends on the machine; a refusal must read as
    // Unavailable, never as a failed echo.
    const EchoOutcome outcome = IcmpEcho("127.0.0.1", 2000);
    EXPECT_NE(outcome, EchoOutcome::Failed);
}

TEST(IcmpEcho, UnknownHostFailsWithoutWaiting) {
    EXPECT_EQ(IcmpEcho("no-such-host.invalid", 2000), EchoOutcome::Failed);
    EXPECT_EQ(IcmpEcho("", 2000), EchoOutcome::Failed);
}

TEST(IcmpEcho, LookupGivesDottedAddress) {
    EXPECT_EQ(LookupHostAddress("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(LookupHostAddress("localhost"), "127.0.0.1");
    EXPECT_EQ(LookupHostAddress("no-such-host.invalid"), "");
}

TEST(IcmpEcho, EchoWithTtlTellsSourceSequenceAndTime) {
    const TEchoReply reply = IcmpEchoWithTtl("127.0.0.1", 5, 2000);
    if (reply.Status == EchoStatus::Unavailable)
        GTEST_SKIP() << "ping sockets are not allowed for this user";
    ASSERT_EQ(reply.Status, EchoStatus::Echo);
    EXPECT_EQ(reply.Source, "127.0.0.1");
    EXPECT_EQ(reply.Bytes, 32);
    EXPECT_GT(reply.Ttl, 0);
    EXPECT_GE(reply.TimeMs, 0);
    EXPECT_LT(reply.TimeMs, 2000);
    EXPECT_EQ(IcmpEchoWithTtl("no-such-host.invalid", 5, 2000).Status, EchoStatus::Error);
}

TEST(IcmpEcho, ReverseLookupNamesLoopbackAndExplainsAFailure) {
    std::string error;
    EXPECT_FALSE(ReverseLookup("127.0.0.1", error).empty()) << error;
    EXPECT_EQ(ReverseLookup("not an address", error), "");
    EXPECT_FALSE(error.empty());
}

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

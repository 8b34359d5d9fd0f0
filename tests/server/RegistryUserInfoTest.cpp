#include "server/RegistryUserInfo.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(RegistryUserInfo, CountsSessionsAndRequestsPerLogin) {
    {
        TRegistryUserInfo first("anna");
        EXPECT_EQ(first.SessionCount(), 1);
        EXPECT_EQ(first.NextRequestId().Text, "anna@1");
        const TRequestID id = first.NextRequestId();
        EXPECT_EQ(id.Text, "anna@2");
        EXPECT_EQ(id.Number, 2);
    }
    TRegistryUserInfo again("anna");
    EXPECT_EQ(again.SessionCount(), 2);
    EXPECT_EQ(again.NextRequestId().Text, "anna@3");
    TRegistryUserInfo other("bob");
    EXPECT_EQ(other.NextRequestId().Text, "bob@1");
}

TEST(RegistryUserInfo, CountersWrapToOne) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + KorvaneRegistryRoot + "\\Users\\carl", true));
    reg.WriteInteger("CommandCount", 2147483646);
    reg.WriteInteger("SessionCount", 2147483646);
    TRegistryUserInfo info("carl");
    EXPECT_EQ(info.SessionCount(), 1);
    EXPECT_EQ(info.NextCommand(), 1);
    EXPECT_EQ(reg.ReadInteger("CommandCount"), 1);
}

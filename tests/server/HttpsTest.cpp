#include "ServerTestSupport.h"

#include "server/ServerErrors.h"

using namespace korvane;
using namespace korvane::test;

TEST_F(ServerRoad, HttpsWithTheTrustedCaWorks) {
    StartServer({"", true});
    auto result = Login();
    EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
    EXPECT_EQ(result->Url.rfind("https://", 0), 0u); // the secure binding is preferred
}

TEST_F(ServerRoad, UntrustedCertificateFailsTheTransfer) {
    TDemoServer::Options options;
    options.Https = true;
    options.UntrustedCertificate = true;
    StartServer(options); // the documents come over plain HTTP
    auto result = Login();
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->TransportError, TransportCode::Certificate);
    EXPECT_TRUE(server->RequestsFor("doBeginTradeSession").empty());
    EXPECT_EQ(trading.Counter(sekConnection).Count, 1);
}

TEST_F(ServerRoad, PlainBindingIsUsedWhenAsked) {
    StartServer({"", true});
    trading.SetPreferSecure(false);
    auto result = Login();
    EXPECT_EQ(result->Status, crsSucceeded);
    EXPECT_EQ(result->Url.rfind("http://", 0), 0u);
}

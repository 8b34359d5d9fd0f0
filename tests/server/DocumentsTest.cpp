#include "ServerTestSupport.h"

using namespace korvane;
using namespace korvane::test;

TEST_F(ServerRoad, ServiceDefinitionOfTheServerPointsAtIt) {
    StartServer({"", true});
    const auto sent = server->RequestsFor("interface");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Query, "user=");
    EXPECT_EQ(EndPoints().UrlFor("doBeginTradeSession", true),
              server->SecureBaseUrl() + "/trader/doBeginTradeSession");
    EXPECT_EQ(EndPoints().UrlFor("doBeginTradeSession", false),
              server->BaseUrl() + "/trader/doBeginTradeSession");
    EXPECT_EQ(EndPoints().UrlFor("getMessages", true), server->SecureBaseUrl() + "/messaging/getMessages");
}

TEST_F(ServerRoad, OlderVersionDocumentConfiguresTheEndPoints) {
    StartServer({ScenarioText(R"(<options interface="false"/>)")}, false);
    auto missing =
        std::make_shared<TGetInterfaceCommand>(proxy, 10, &interfaceService, server->InterfaceUrl());
    auto missingResult = missing->Run();
    EXPECT_EQ(missingResult->HttpStatus, 404);
    EXPECT_EQ(missing->Code, DocumentResult::TransferFailed);

    auto request = std::make_shared<TGetVersionCommand>(proxy, 10, &interfaceService, server->VersionUrl());
    auto result = request->Run();
    ASSERT_EQ(request->Code, DocumentResult::Succeeded);
    const auto root = result->Document.document_element();
    EXPECT_TRUE(trading.ConfigureFromVersion(root));
    ASSERT_TRUE(EndPoints().LoadServerList(root));
    EXPECT_EQ(EndPoints().UrlFor("doKeepAlive", true), server->BaseUrl() + "/trader/doKeepAlive");
    EXPECT_EQ(EndPoints().UrlFor("getHistory", false), server->BaseUrl() + "/charts/getHistory");
    TToolsService tools(proxy);
    EXPECT_TRUE(tools.ConfigureFromVersion(root));
    ASSERT_EQ(tools.Titles.size(), 1u);
    EXPECT_EQ(tools.Sizes[0], std::make_pair(400, 300));
    // The login road then works on these end points.
    EXPECT_EQ(Login()->Status, crsSucceeded);
}

TEST_F(ServerRoad, VersionRequestAnswersByWhatCameBack) {
    StartServer({ScenarioText(R"(<fault endpoint="version" kind="garbled" times="1"/>)")}, false);
    auto notXml = std::make_shared<TGetVersionCommand>(proxy, 2, &interfaceService, server->VersionUrl());
    notXml->Run();
    EXPECT_EQ(notXml->Code, DocumentResult::BadReply);
    auto request = std::make_shared<TGetVersionCommand>(proxy, 2, &interfaceService,
                                                        "http://127.0.0.1:1/vazudez/version");
    request->Run();
    EXPECT_EQ(request->Code, DocumentResult::TransferFailed);
    auto garbage = std::make_shared<TGetVersionCommand>(proxy, 2, &interfaceService,
                                                        server->BaseUrl() + "/charts/getLiveReutersNews");
    garbage->Run();
    EXPECT_EQ(garbage->Code, DocumentResult::Succeeded); // any XML reply counts
}

#pragma once
// A trading-service set-up against the simulated server: end points from the server's own
// service-definition document, the per-login request counter, and services that record the
// state reports they send.
#include "core/MainThread.h"
#include "platform/InternetState.h"
#include "server/EndPoints.h"
#include "server/RegistryUserInfo.h"
#include "server/Services.h"
#include "server/SessionCommands.h"
#include "support/DemoServerFixture.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::test {

struct StateEvent {
    std::string What;
    int Kind;
    int Count;
};

inline std::string ScenarioText(const std::string& inner) {
    return "<scenario>" + inner + "</scenario>";
}

struct ServerRoad : ::testing::Test {
    // With `loadInterface` the end points come from the server's service-definition document.
    void StartServer(const TDemoServer::Options& options = {}, bool loadInterface = true) {
        SetInternetConnectedForTests(true);
        server = std::make_unique<TDemoServer>(options);
        if (options.Https)
            SetTrustedCaFile(server->CaFile());
        EndPoints().Clear();
        for (TService* s : std::initializer_list<TService*>{&trading, &charts}) {
            s->SetUser(login);
            s->SetPassword(password);
            Watch(*s);
        }
        if (!loadInterface)
            return;
        auto request =
            std::make_shared<TGetInterfaceCommand>(proxy, 10, &interfaceService, server->InterfaceUrl());
        auto result = request->Run();
        ASSERT_EQ(result->Status, crsSucceeded) << result->ErrorText;
        ASSERT_TRUE(EndPoints().LoadServiceDefinition(result->Document.document_element()));
    }
    void TearDown() override {
        SetInternetConnectedForTests(std::nullopt);
        SetTrustedCaFile("");
    }
    void Watch(TService& s) {
        s.SetFailedHandler([this](int, const ServiceErrorCounter& c, TService*, const TKOCommandResultPtr&) {
            events.push_back({"failed", c.Kind, c.Count});
        });
        s.SetDegradedHandler(
            [this](int, const ServiceErrorCounter& c, TService*, const TKOCommandResultPtr&) {
                events.push_back({"degraded", c.Kind, c.Count});
            });
        s.SetRestoredHandler([this](TService*, const TKOCommandResultPtr&) {
            events.push_back({"restored", -1, 0});
        });
    }
    TKOCommandResultPtr Login() {
        if (!CurrentUserInfo())
            SetCurrentUserInfo(std::make_shared<TRegistryUserInfo>(login));
        auto result = std::make_shared<TLoginCommand>(proxy, 10, nullptr, &trading)->Run();
        DrainMainThreadQueue();
        return result;
    }

    std::string login = "demo";
    std::string password = "demo";
    std::shared_ptr<TProxyServer> proxy = std::make_shared<TProxyServer>();
    TInterfaceService interfaceService{proxy};
    TTradingService trading{proxy};
    TChartsService charts{proxy};
    std::unique_ptr<TDemoServer> server;
    std::vector<StateEvent> events;
};

} // namespace korvane::test

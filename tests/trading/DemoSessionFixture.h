#pragma once
// The real session logged in to the simulated server, with the snapshot loaded, the message
// batches going to the batch dispatch and the subsystems connected as the program connects them
// (the trading fixture's recorders replace the trading services' slots).
#include "Composition.h"
#include "TradingFixture.h"
#include "core/MainThread.h"
#include "market/AccountContainer.h"
#include "market/ClosedPositionContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/ReciverManager.h"
#include "platform/InternetState.h"
#include "server/MessagingService.h"
#include "server/TradingSession.h"
#include "support/ActiveChartsStorage.h"
#include "support/DemoServerFixture.h"
#include "trading/ServerMsgContainer.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::test {

class DemoSessionTest : public TradingTest {
protected:
    void SetUp() override {
        connections = std::make_unique<TSubsystemConnections>();
        TradingTest::SetUp();
        SetInternetConnectedForTests(true);
    }
    void TearDown() override {
        // Replies still on their way need the session's services; let them land first.
        PumpUntil([] { return false; }, 300);
        if (session) {
            session->StopServices();
            SetTradingSession(nullptr);
        }
        session.reset();
        DrainMainThreadQueue();
        SetInternetConnectedForTests(std::nullopt);
        TradingTest::TearDown();
        connections.reset();
    }

    // Without `startServices` every service still reads as unavailable. The message poll's timer
    // is held: a batch arrives only at Poll(), never between two steps of a test.
    void LogIn(const std::string& scenario = "", bool startServices = true) {
        server = std::make_unique<TDemoServer>(TDemoServer::Options{scenario});
        Connect(startServices);
    }

    // A new login to the same server run, the trading state emptied first as the login road
    // empties it.
    void LogInAgain() {
        session->StopServices();
        SetTradingSession(nullptr);
        session.reset();
        DrainMainThreadQueue();
        for (auto* clear : {+[] { OpenPositionContainer().Clear(); }, +[] { OrderListContainer().Clear(); },
                            +[] { AccountContainer().Clear(); }, +[] { ClosedPositionContainer().Clear(); }})
            clear();
        Connect(true);
    }

    void Connect(bool startServices) {
        session = std::make_unique<TTradingSession>();
        SetTradingSession(session.get());
        session->SetUserName("demo");
        session->SetPassword("demo");
        BindSeam<IChartsStorage>(&charts);
        ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
        ASSERT_EQ(session->Login(), LoginResult::Succeeded);
        receiver.Start(*session);
        ASSERT_FALSE(receiver.Failed()) << receiver.FailureText();
        ServerMsgContainer().Reset("", -1, 0);
        session->SetServerMessageHandler([this](const TKOCommandResultPtr& result) {
            ++polls;
            ServerMsgContainer().ProcessCommandResult(result);
        });
        session->Messaging().SetTimerPeriod(0);
        if (startServices)
            session->StartServices();
        DrainMainThreadQueue();
    }

    bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Sends a keep-alive and waits until the server has it: what the client started before has
    // reached the server by then, so a count taken afterwards shows that nothing more was sent.
    void WaitForALaterRequest() {
        const size_t before = server->RequestsFor("doKeepAlive").size();
        session->SendKeepAliveNow();
        ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doKeepAlive").size() > before; }));
    }

    // One message poll, applied.
    void Poll() {
        const int before = polls;
        for (int i = 0; i < 50 && polls == before; ++i) {
            session->Messaging().OnTimer();
            PumpUntil([&] { return polls > before; }, 200);
        }
        ASSERT_EQ(polls, before + 1);
        // A batch longer than one slice ends in a later drain.
        ASSERT_TRUE(PumpUntil([] { return ServerMsgContainer().PendingBatches() == 0; }));
    }

    std::unique_ptr<TSubsystemConnections> connections;
    TActiveChartsStorage charts; // bound at login, unbound with the connections
    std::unique_ptr<TDemoServer> server;
    std::unique_ptr<TTradingSession> session;
    TReciverManager receiver;
    int polls = 0;
};

} // namespace korvane::test

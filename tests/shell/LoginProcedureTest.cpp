// The login's three steps against the simulated server: the outcomes the form shows, the cache
// of the service definitions and the off-line start.
#include "shell/LoginProcedure.h"
#include "core/ActivityLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/ReciverManager.h"
#include "market/TicCandleStorage.h"
#include "platform/InternetState.h"
#include "platform/SingleInstance.h"
#include "server/ServerDescriptor.h"
#include "server/TradingSession.h"
#include "support/DemoServerFixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// SetUp creates the position, order and candle stores, installs this session, reports the internet
// as connected and gathers message box texts in boxes; TearDown destroys the procedure, stops
// services and drains the main-thread queue while the session is still installed, then clears it.
class LoginRun : public ::testing::Test {
protected:
    void SetUp() override {
        SetInternetConnectedForTests(true);
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        CreateTicCandleStorage();
        SetTradingSession(&session);
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
        // Resetting the version check container here and in TearDown keeps one test's version
        // check from carrying into the next.
        VersionCheckContainer().Reset();
    }
    void TearDown() override {
        procedure.reset();
        session.StopServices();
        DrainMainThreadQueue();
        SetTradingSession(nullptr);
        SetInternetConnectedForTests(std::nullopt);
        VersionCheckContainer().Reset();
    }

    // Points at the loopback address and the given port, so each test talks to its own demo
    // server.
    TserverDescriptor Server(int port) const {
        TserverDescriptor d;
        d.Alias = "Demo";
        d.Address = "127.0.0.1";
        d.Port = std::to_string(port);
        d.TimeOut = 5;
        return d;
    }
    // Submits and waits on the main thread until the form would close or show an error.
    void Run(const std::string& login, const std::string& password, const TserverDescriptor& server) {
        // Clears the results of an earlier run, since one test may call Run several times in a
        // row.
        finished = false;
        closed.reset();
        lines.clear();
        // The view gets the status lines, a null second field, a running flag that sets finished
        // when it turns false, and the outcome that would close the form.
        procedure = std::make_unique<TLoginProcedure>(TLoginProcedure::View{
            [this](const std::string& line) { lines.push_back(line); }, nullptr,
            [this](bool running) { finished = !running; }, [this](LoginOutcome o) { closed = o; }});
        ASSERT_TRUE(procedure->Submit(login, password, server));
        // Polls at most 3000 times, sleeping 5 ms each, so at least 15 s; draining the queue each
        // round lets callbacks posted to the main thread run.
        for (int i = 0; i < 3000 && !finished; ++i) {
            DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(finished) << (lines.empty() ? "" : lines.back());
    }

    TTradingSession session;
    std::unique_ptr<TLoginProcedure> procedure;
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    std::optional<LoginOutcome> closed;
    bool finished = false;
};

} // namespace

// An empty login is refused before any step starts: only the message box text appears, and the
// server gets no request and the form no line.
TEST_F(LoginRun, EmptyLoginSendsNothing) {
    TDemoServer server;
    TLoginProcedure empty({[this](const std::string& l) { lines.push_back(l); }, nullptr, nullptr, nullptr});
    EXPECT_FALSE(empty.Submit("", "demo", Server(server.HttpPort)));
    EXPECT_EQ(boxes, std::vector<std::string>{"User login cannot be empty!"});
    EXPECT_FALSE(empty.StepRunning());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(lines.empty());
}

// A full demo login shows the five lines in order, loads instruments and the three open positions,
// and writes the cache file of the service definitions.
TEST_F(LoginRun, DemoLoginLoadsTheSnapshotAndCachesTheServiceDefinitions) {
    TDemoServer server;
    Run("demo", "demo", Server(server.HttpPort));
    ASSERT_EQ(closed, LoginOutcome::LoggedIn);
    const std::vector<std::string> expected = {"Checking client version ...", "Version check Ok",
                                               "Login ....", "Login Ok", "Loading . . ."};
    EXPECT_EQ(lines, expected);
    EXPECT_GT(InstrumentContainer().Count(), 0);
    EXPECT_EQ(OpenPositionContainer().Count(), 3);
    EXPECT_TRUE(session.LoggedIn());
    EXPECT_FALSE(session.ServicesStopped());
    EXPECT_TRUE(std::filesystem::exists(VersionCheckContainer().InterfaceCacheFile()));
    // The activity log now writes under this server and user.
    EXPECT_NE(ActivityLog().FilePaths().folder.find("demo"), std::string::npos);
}

TEST_F(LoginRun, FailuresShowTheirTexts) {
    {
        TDemoServer server;
        Run("demo", "wrong", Server(server.HttpPort));
        EXPECT_FALSE(closed);
        EXPECT_EQ(lines.back(), "Incorrect password.");
    }
    {
        TDemoServer server(
            {"<scenario><snapshot><accounts><account acct_id=\"1\"/></accounts></snapshot></scenario>"});
        Run("demo", "demo", Server(server.HttpPort));
        EXPECT_FALSE(closed);
        EXPECT_EQ(lines.back(), "Initialization Error");
        EXPECT_EQ(server.RequestsFor("doEndTradeSession").size(), 1u) << "the server session is ended";
        EXPECT_FALSE(session.LoggedIn());
    }
    {
        VersionCheckContainer().Reset();
        // A server is started only to learn its port and is destroyed at once, so nothing listens
        // on that port.
        const int deadPort = [] {
            TDemoServer gone;
            return gone.HttpPort;
        }();
        Run("nobody", "x", Server(deadPort));
        EXPECT_FALSE(closed);
        EXPECT_EQ(lines.back(), "Version check error. Unable to connect.");
    }
}

// The first login writes the cache; with the server gone, the second run passes the version check
// from that cache without rewriting it, and only the login fails.
TEST_F(LoginRun, UnreachableServerPassesTheVersionCheckFromTheCacheButNotTheLogin) {
    int port = 0;
    {
        TDemoServer server;
        port = server.HttpPort;
        Run("demo", "demo", Server(port));
        ASSERT_EQ(closed, LoginOutcome::LoggedIn);
        session.StopServices();
    }
    const std::string cache = VersionCheckContainer().InterfaceCacheFile();
    const auto written = std::filesystem::last_write_time(cache);
    VersionCheckContainer().Reset();
    Run("demo", "demo", Server(port));
    EXPECT_TRUE(VersionCheckContainer().FromCache());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Version check Ok");
    EXPECT_EQ(lines.back(), "Error on login");
    EXPECT_FALSE(closed);
    EXPECT_EQ(std::filesystem::last_write_time(cache), written);
}

// Cancel does not stop the step: StepRunning is polled until it ends, no outcome is reported and
// the last line is "User canceled.".
TEST_F(LoginRun, CancelIgnoresTheRunningStep) {
    TDemoServer server;
    TLoginProcedure run({[this](const std::string& l) { lines.push_back(l); }, nullptr, nullptr,
                         [this](LoginOutcome o) { closed = o; }});
    ASSERT_TRUE(run.Submit("demo", "demo", Server(server.HttpPort)));
    run.Cancel();
    // The step goes on to its end; what it reports then is ignored.
    for (int i = 0; i < 2000 && run.StepRunning(); ++i) {
        DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(run.StepRunning());
    EXPECT_FALSE(closed);
    EXPECT_EQ(lines.back(), "User canceled.");
}

// Without Offline.xml the off-line start fails with one message box; once a one-pair file is
// written it succeeds with one instrument and adds no second box.
TEST_F(LoginRun, WorkOfflineNeedsTheOfflineFile) {
    TLoginProcedure run({[](const std::string&) {}, nullptr, nullptr, nullptr});
    EXPECT_FALSE(run.WorkOffline());
    EXPECT_EQ(boxes, std::vector<std::string>{"Offline data file not found or corrupted."});

    WriteFile(ProgramFolder() + "Offline.xml",
              "<all><pairs><pair instrument_id=\"1\" ccy1=\"EUR\" ccy2=\"USD\" sort_order=\"1\" "
              "buy_rate=\"1.1002\" sell_rate=\"1.1\" high_rate=\"1.11\" low_rate=\"1.09\" "
              "last_buy_rate=\"1.1002\" last_sell_rate=\"1.1\" lot_size=\"100000\" ccy_contract=\"EUR\" "
              "point_size=\"0.0001\" left_intr=\"0\" right_intr=\"0\" datetime=\"12/14/2026 10:00:00\" "
              "high_buy_rate=\"1.11\" high_sell_rate=\"1.11\" low_buy_rate=\"1.09\" "
              "low_sell_rate=\"1.09\"/></pairs></all>");
    EXPECT_TRUE(run.WorkOffline());
    EXPECT_EQ(InstrumentContainer().Count(), 1);
    EXPECT_EQ(boxes.size(), 1u);
}

// Another running program (a real process) owns "demo" on this server: the same login gives way
// before anything is sent; another login goes on.
TEST_F(LoginRun, SameLoginAndServerAsAnotherRunningProgramGivesWay) {
    TDemoServer server;
    const TserverDescriptor target = Server(server.HttpPort);
    const std::string folder = MakeTempDir() + "instances";
    QProcess peer;
    // The peer process gets the instance folder, the login and the server's address and port, and
    // prints "owner" once it holds that login.
    peer.start(KORVANE_SINGLE_INSTANCE_PEER,
               {QString::fromStdString(folder), "demo", QString::fromStdString(target.AddressAndPort())});
    // Waits up to 5 s for a whole line, polling in 50 ms slices, and returns it trimmed.
    auto readLine = [&peer] {
        QElapsedTimer t;
        t.start();
        while (!peer.canReadLine() && t.elapsed() < 5000)
            peer.waitForReadyRead(50);
        return peer.readLine().trimmed().toStdString();
    };
    ASSERT_EQ(readLine(), "owner");
    TSingleInstanceManager instances(folder, [] { return std::string(); }, [] {});
    SetSingleInstanceManager(&instances);

    procedure = std::make_unique<TLoginProcedure>(
        TLoginProcedure::View{[this](const std::string& line) { lines.push_back(line); }, nullptr,
                              [this](bool running) { finished = !running; },
                              [this](LoginOutcome o) { closed = o; }});
    // Submit still returns true, yet the outcome is Exit at once, with no line and no request
    // sent, and the peer reports "forward".
    EXPECT_TRUE(procedure->Submit("demo", "demo", target));
    EXPECT_EQ(closed, LoginOutcome::Exit);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(readLine(), "forward");

    // A different login on the same server reaches the server, and this manager then reports
    // itself as owner.
    Run("demo2", "demo2", target);
    EXPECT_FALSE(server.Requests().empty()) << "another login is checked by the server";
    EXPECT_TRUE(instances.Owner());

    // The manager is cleared before it goes out of scope, and closing the peer's input channel
    // lets it finish.
    SetSingleInstanceManager(nullptr);
    peer.closeWriteChannel();
    peer.waitForFinished(5000);
}

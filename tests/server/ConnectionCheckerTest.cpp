#include "server/ConnectionChecker.h"

#include "core/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace korvane;

namespace {

// Drives one checker with scripted step answers and records its reports in order.
struct CheckerRun {
    std::vector<std::string> reports;
    bool ended = false;
    int doneFlags = -1;
    bool endResult = false;
    std::shared_ptr<TConnectionChecker> checker;

    CheckerRun(bool internet, EchoOutcome echo, bool probe) {
        checker = std::make_shared<TConnectionChecker>("server.example", 10000, "https://probe.example/");
        checker->SetStepDelayMs(5);
        checker->SetProbes({[=] { return internet; }, [=](const std::string&, int) { return echo; },
                            [=](const std::string&) { return probe; }});
        checker->SetInternetReport(
            [this](bool r) { reports.push_back(r ? "internet ok" : "internet lost"); });
        checker->SetPingReport([this](EchoOutcome r, const std::string& host) {
            reports.push_back("ping " + host +
                              (r == EchoOutcome::Replied  ? " ok"
                               : r == EchoOutcome::Failed ? " failed"
                                                          : " unavailable"));
        });
        checker->SetProbeReport([this](bool r, const std::string& url) {
            reports.push_back("probe " + url + (r ? " ok" : " failed"));
        });
        checker->SetEndReport([this](bool r, int flags) {
            ended = true;
            endResult = r;
            doneFlags = flags;
        });
    }

    // Pumps the main thread until the checker's thread has let go of it (it has ended).
    bool WaitUntilThreadEnded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (checker.use_count() > 1) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DrainMainThreadQueue();
        return true;
    }

    void RunToEnd() {
        checker->Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

} // namespace

TEST(ConnectionChecker, StepsRunInOrderAndSayWhichFailed) {
    struct Case {
        bool internet;
        EchoOutcome echo;
        bool probe;
        std::vector<std::string> reports;
        bool endResult;
        int doneFlags;
    };
    const Case cases[] = {
        // No connection: only the Internet state and the end.
        {false, EchoOutcome::Replied, true, {"internet lost"}, false, 0},
        // A reply to the echo skips the web probe.
        {true, EchoOutcome::Replied, false, {"internet ok", "ping server.example ok"}, true, 1 | 2},
        {true,
         EchoOutcome::Failed,
         true,
         {"internet ok", "ping server.example failed", "probe https://probe.example/ ok"},
         true,
         1 | 4},
        {true,
         EchoOutcome::Unavailable,
         false,
         {"internet ok", "ping server.example unavailable", "probe https://probe.example/ failed"},
         false,
         1 | 4},
    };
    for (const Case& c : cases) {
        CheckerRun run(c.internet, c.echo, c.probe);
        run.RunToEnd();
        EXPECT_EQ(run.reports, c.reports);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.endResult, c.endResult);
        EXPECT_EQ(run.doneFlags, c.doneFlags);
    }
}

TEST(ConnectionChecker, StoppedCheckerReportsNothingMore) {
    CheckerRun run(true, EchoOutcome::Failed, true);
    run.checker->SetStepDelayMs(200);
    run.checker->Start();
    run.checker->Stop();
    ASSERT_TRUE(run.WaitUntilThreadEnded());
    EXPECT_TRUE(run.reports.empty());
    EXPECT_FALSE(run.ended);
}

TEST(ConnectionChecker, StopWhileReportWaitsSilencesIt) {
    CheckerRun run(false, EchoOutcome::Failed, true);
    std::atomic<bool> queued = false;
    SetMainThreadWakeup([&] { queued = true; });
    run.checker->Start();
    // The first report reaches the queue; stop before the main thread runs it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!queued && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SetMainThreadWakeup(nullptr);
    ASSERT_TRUE(queued);
    run.checker->Stop();
    ASSERT_TRUE(run.WaitUntilThreadEnded());
    EXPECT_TRUE(run.reports.empty());
}

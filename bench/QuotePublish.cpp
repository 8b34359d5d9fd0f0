// The quote server's cost on the main thread: 100,000 values queued with an advised client that
// never reads (the server thread advises it until it drops it) against the same with no client.
#include "platform/DdeClient.h"
#include "services/DdeThread.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Folder() {
    char pattern[] = "/tmp/korvane-bench-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/dde";
}

void Publish(benchmark::State& state, bool idleClient) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    for (auto _ : state) {
        state.PauseTiming();
        auto thread = std::make_unique<korvane::TDdeThread>(Folder(), korvane::TDdeMgr::SourceStarter());
        thread->RegisterItem("EURUSD", "BID");
        thread->start();
        thread->WaitStarted(5000);
        korvane::TDdeClient client;
        if (idleClient) {
            client.Connect(thread->SocketPath(), "Korvane", "EURUSD");
            client.AdviseStart("BID");
        }
        state.ResumeTiming();
        for (int i = 0; i < 100000; ++i)
            thread->PublishValue("EURUSD", "BID", "1.2340");
        state.PauseTiming();
        thread.reset();
        state.ResumeTiming();
    }
}

void BM_PublishWithIdleClient(benchmark::State& state) {
    Publish(state, true);
}
void BM_PublishWithoutClient(benchmark::State& state) {
    Publish(state, false);
}

} // namespace

BENCHMARK(BM_PublishWithoutClient)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PublishWithIdleClient)->Unit(benchmark::kMillisecond)->Iterations(20);

// Eight producers pushing output events while batches are delivered on the main thread, against
// the same pushes into a mutex-guarded deque that the main thread empties as it goes.
#include "alerts/AlertQueue.h"
#include "core/MainThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using namespace korvane;

namespace {

constexpr int Producers = 8;
constexpr int Events = 1'000'000;
constexpr int SignalEvery = 64;

TalertEventInfo Event(int producer, int i) {
    return {"2026010112000000" + std::to_string(producer),
            "{SIGNAL-ID}",
            "Output",
            TalertValue{false, i * 0.25},
            i,
            false,
            false,
            -1};
}

class TCountingProcessor final : public TalertProcessor {
public:
    void ProcessEvents(const std::vector<TalertEventInfo>& batch) override { Received += batch.size(); }
    size_t Received = 0;
};

// Runs the producers and keeps the main thread serving until they are done.
template <class Push, class Serve> void RunProducers(Push push, Serve serve) {
    std::atomic<int> running{Producers};
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < Events / Producers; ++i)
                push(p, i);
            --running;
        });
    // Both serve the same way: once a millisecond, as a busy event loop would.
    while (running > 0) {
        serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& t : threads)
        t.join();
    serve();
}

void BM_AlertQueue(benchmark::State& state) {
    MarkMainThread();
    for (auto _ : state) {
        TCountingProcessor processor;
        TalertQueue queue(&processor, "BenchQueue");
        RunProducers(
            [&](int p, int i) {
                queue.Push(Event(p, i));
                if (i % SignalEvery == SignalEvery - 1)
                    queue.Signal();
            },
            [] { DrainMainThreadQueue(); });
        benchmark::DoNotOptimize(processor.Received);
    }
}
BENCHMARK(BM_AlertQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MutexDeque(benchmark::State& state) {
    for (auto _ : state) {
        std::mutex lock;
        std::deque<TalertEventInfo> waiting;
        size_t received = 0;
        RunProducers(
            [&](int p, int i) {
                TalertEventInfo e = Event(p, i);
                std::lock_guard g(lock);
                waiting.push_back(std::move(e));
            },
            [&] {
                std::deque<TalertEventInfo> taken;
                {
                    std::lock_guard g(lock);
                    taken.swap(waiting);
                }
                received += taken.size();
            });
        benchmark::DoNotOptimize(received);
    }
}
BENCHMARK(BM_MutexDeque)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

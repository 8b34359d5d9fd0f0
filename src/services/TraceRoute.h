#pragma once
#include "services/NetworkProbes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

// One row of the hop list.
struct TTraceHop {
    int Hop = 0;
    std::string Address;
    std::string Name;
    std::string Note;
};

// One "Go" of the trace-route window on a worker thread: resolve the target, send one test echo
// with the largest time to live, then one echo per hop (5 s each) until the destination answers,
// reports itself unreachable, the hop count runs out or Stop was asked (the echo under way ends
// first). Log lines, hop rows and the end reach the callbacks on the main thread, in order.
// Created and destroyed on the main thread; the destructor cancels the echo under way and joins.
class TTraceRoute {
public:
    static constexpr int EchoTimeoutMs = 5000;

    struct Callbacks {
        std::function<void(const std::string& line)> Log;
        std::function<void(const TTraceHop& hop)> Hop;
        std::function<void()> Finished;
    };

    TTraceRoute(std::string target, int maxHops, TNetworkProbes probes, Callbacks callbacks);
    ~TTraceRoute();
    void Stop() { stopped_ = true; }

private:
    void Run();
    bool Resolve();
    bool Ping();
    void Trace();
    void Post(std::function<void(Callbacks&)> call);
    std::string NodeName(const std::string& address) const;

    const std::string target_;
    const int maxHops_;
    const TNetworkProbes probes_;
    std::shared_ptr<Callbacks> callbacks_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> stopped_{false};
    std::atomic<bool> cancelled_{false};
    std::string address_;
    std::thread thread_;
};

// The saved log: every log line, "Detail:", then per row the hop number and each column after a
// TAB; CR LF after each line. False when the file could not be written.
bool WriteTraceLogFile(const std::string& path, const std::vector<std::string>& log,
                       const std::vector<TTraceHop>& hops);

} // namespace korvane

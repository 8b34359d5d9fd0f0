#pragma once
#include "services/NetworkProbes.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace korvane {

// The ping loop: one echo to the host, a 1 s wait for its reply, then a 5 s pause, until
// stopped. Echoes are numbered from 1; each answer reaches `onReply` on the main thread (through
// the main-thread queue). Stop ends the pause at once; the destructor stops and joins, so no
// answer arrives after it. Created and destroyed on the main thread.
class TPingThread {
public:
    static constexpr int ReceiveTimeoutMs = 1000;
    static constexpr int PauseMs = 5000;

    TPingThread(std::string host, TNetworkProbes probes, std::function<void(const TEchoReply&)> onReply);
    ~TPingThread();
    void Stop();

private:
    void Run();

    struct TShared {
        std::mutex Lock;
        std::condition_variable Woken;
        std::atomic<bool> Stopped{false};
    };
    const std::string host_;
    const TNetworkProbes probes_;
    // Shared with the queued answers, which the main thread may still hold after the thread ended.
    std::shared_ptr<TShared> shared_ = std::make_shared<TShared>();
    std::shared_ptr<std::function<void(const TEchoReply&)>> onReply_;
    std::thread thread_;
};

} // namespace korvane

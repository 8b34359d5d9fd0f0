#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korvane {

// The service thread: every period (one second) flushes the activity log's queued lines to
// their file. Started by start-up, stopped and joined by its destructor.
class TServiceThread {
public:
    explicit TServiceThread(std::chrono::milliseconds period = std::chrono::milliseconds(1000));
    ~TServiceThread();
    TServiceThread(const TServiceThread&) = delete;
    TServiceThread& operator=(const TServiceThread&) = delete;

private:
    void Run();

    std::chrono::milliseconds period_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace korvane

#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

// An output value as the script gave it: Empty set means the bar has no value.
struct TalertValue {
    bool Empty = true;
    double Number = 0.0;
};

// One output event of a running indicator or trading system. Owned by its queue from the push.
struct TalertEventInfo {
    TalertEventInfo() = default;
    TalertEventInfo(std::string instanceId, std::string signalId, std::string outputName, TalertValue value,
                    int32_t barIndex, bool closedBar, bool lastValueSweep, int32_t barNumber)
        : InstanceId(std::move(instanceId)), SignalId(std::move(signalId)), OutputName(std::move(outputName)),
          Value(value), BarIndex(barIndex), ClosedBar(closedBar), LastValueSweep(lastValueSweep),
          BarNumber(barNumber) {}

    std::string InstanceId; // "yyyymmddhhnnsszzz" of the producing instance
    std::string SignalId;   // definition ID
    std::string OutputName; // VarName of the output
    TalertValue Value;
    int32_t BarIndex = -1;       // -1 for a last-value sweep
    bool ClosedBar = false;      // the bar has closed since the previous computation
    bool LastValueSweep = false; // the output's last value rather than a bar's
    double BarTime = 0.0;        // set by trading-system producers after construction
    bool SameCandle = false;
    int32_t BarNumber = -1; // -1 when not set
};

// Receives the batches of a queue, on the main thread only. The batch belongs to the queue and
// is freed when the call returns: keep copies, not references. What it throws is logged by the
// queue, which goes on with the next batch.
class TalertProcessor {
public:
    virtual void ProcessEvents(const std::vector<TalertEventInfo>& batch) = 0;

protected:
    ~TalertProcessor() = default;
};

// A bounded queue of output events with its own lower-priority delivery thread. Producers on any
// thread Push, then Signal; the thread takes everything waiting and hands it, oldest first, as
// one batch to the processor on the main thread (RunOnMainThread), so the producers never wait
// for the main thread. More than Limit events waiting: each push drops the oldest, and the next
// delivery writes one detailed-log line with how many were dropped. Several signals during one
// delivery yield one further delivery. The owner destroys it on the main thread; the destructor
// drains the main-thread queue while it waits, so a delivery in flight cannot deadlock it.
class TalertQueue {
public:
    static constexpr int Limit = 1024;

    // processor may be null: batches are then taken and freed undelivered. Not owned.
    TalertQueue(TalertProcessor* processor, std::string name);
    ~TalertQueue();
    TalertQueue(const TalertQueue&) = delete;
    TalertQueue& operator=(const TalertQueue&) = delete;

    void Push(TalertEventInfo event);
    // Pushes the events in order under one lock (the oldest dropped as by Push).
    void PushAll(std::vector<TalertEventInfo> events);
    void Signal();
    void ClearWaiting();
    int WaitingCount() const;

private:
    void PushLocked(TalertEventInfo&& event);
    void Run();
    void Deliver(std::vector<TalertEventInfo>& batch, int64_t dropped);

    TalertProcessor* processor_;
    std::string name_;
    mutable std::mutex lock_;
    std::deque<TalertEventInfo> waiting_;
    int64_t dropped_ = 0; // since the last take

    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool signalled_ = false;
    bool stop_ = false;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace korvane

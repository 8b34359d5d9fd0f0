#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane {

class TKOInternalMessageHolder;
class TKOMailboxSignal;

// What the chart update thread delivers to: a chart window, identified by its mailbox
// (target = the window object, id 0). Main thread only.
class IChartStateTarget {
public:
    virtual ~IChartStateTarget() = default;
    // The window's pending update bits, all 64, as one message.
    virtual void WMChartUpdate(uint64_t flags) = 0;
};

// The chart windows the update thread visits, in the order they were added (not owned).
// Adding, removing and the thread's pass take the list's own lock; Remove therefore waits for
// a running pass, and once it returns nothing more is delivered to that window: a message
// queued before finds the window gone and does nothing.
class TGraphBase_WindowList {
public:
    // A window already listed is not added twice. Its mailbox is the one of (mailboxTarget, 0);
    // by default the target is the window itself.
    void Add(IChartStateTarget* window, const void* mailboxTarget);
    void Add(IChartStateTarget* window) { Add(window, window); }
    void Remove(IChartStateTarget* window);
    bool Contains(const IChartStateTarget* window) const;
    int Count() const;

private:
    friend class TGraphBase_WindowThread;
    struct Entry {
        IChartStateTarget* Window;
        const void* Mailbox;
        uint32_t Serial; // tells a new window from a freed one at the same address
        // Bits taken from the mailbox and not yet delivered; a message to the main thread is
        // on its way while Posted.
        uint64_t Pending = 0;
        bool Posted = false;
    };
    // Delivers on the main thread the pending bits of the window listed under that serial, if
    // it still is.
    void Deliver(uint32_t serial);

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    uint32_t nextSerial_ = 1;
    // Set by the thread: a window added with bits already in its mailbox wakes it.
    std::atomic<TKOMailboxSignal*> wake_{nullptr};
};

// The one thread that, every 10 ms, takes each listed window's pending bits from its mailbox
// (KOInternalMessageHolder().MessageOf(window, 0).TakeFlags()) and posts them to the main
// thread, at most one message per window on its way at a time; a pass allocates nothing of its
// own. Bits raised meanwhile merge, in the mailbox or in the message not yet delivered. A pass
// that finds no bits puts the thread to sleep until a mailbox of the holder turns non-empty (its
// signal), so a quiet chart costs nothing; awake, it keeps the 10 ms rhythm. Start and Stop on
// the main thread; Stop joins, so nothing runs during teardown.
class TGraphBase_WindowThread {
public:
    TGraphBase_WindowThread(TGraphBase_WindowList& list, TKOInternalMessageHolder& mailboxes);
    ~TGraphBase_WindowThread();
    TGraphBase_WindowThread(const TGraphBase_WindowThread&) = delete;
    TGraphBase_WindowThread& operator=(const TGraphBase_WindowThread&) = delete;

    void Start();
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // One pass, as the thread runs it (tests call it directly); true when it took any bits.
    bool RunPass();
    // Passes the running thread has made since Start.
    uint64_t Passes() const { return passes_.load(std::memory_order_relaxed); }

private:
    void Execute();

    TGraphBase_WindowList& list_;
    TKOInternalMessageHolder& mailboxes_;
    TKOMailboxSignal& signal_;
    std::atomic<bool> terminated_{false};
    std::atomic<uint64_t> passes_{0};
    std::thread thread_;
};

// The program's list and thread; the composition step starts the thread and stops it at exit.
TGraphBase_WindowList& ChartWindowList();
TGraphBase_WindowThread& ChartUpdateThread();

} // namespace korvane

#include "chartwin/ChartWindowList.h"

#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace korvane {

void TGraphBase_WindowList::Add(IChartStateTarget* window, const void* mailboxTarget) {
    std::lock_guard guard(lock_);
    if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Window == window; }))
        entries_.push_back({window, mailboxTarget, nextSerial_++});
    // Bits raised before the window was listed woke no pass that could take them.
    if (TKOMailboxSignal* wake = wake_.load())
        wake->Raise();
}

void TGraphBase_WindowList::Remove(IChartStateTarget* window) {
    std::lock_guard guard(lock_);
    std::erase_if(entries_, [&](const Entry& e) { return e.Window == window; });
}

bool TGraphBase_WindowList::Contains(const IChartStateTarget* window) const {
    std::lock_guard guard(lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Window == window; });
}

int TGraphBase_WindowList::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

void TGraphBase_WindowList::Deliver(uint32_t serial) {
    IChartStateTarget* window = nullptr;
    uint64_t flags = 0;
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.Serial == serial; });
        if (it == entries_.end())
            return;
        window = it->Window;
        flags = std::exchange(it->Pending, 0);
        it->Posted = false;
    }
    // Windows are removed on the main thread only, so the window outlives this call.
    window->WMChartUpdate(flags);
}

TGraphBase_WindowThread::TGraphBase_WindowThread(TGraphBase_WindowList& list,
                                                 TKOInternalMessageHolder& mailboxes)
    : list_(list), mailboxes_(mailboxes), signal_(mailboxes.Signal()) {
    list_.wake_ = &signal_;
}

TGraphBase_WindowThread::~TGraphBase_WindowThread() {
    Stop();
    TKOMailboxSignal* mine = &signal_;
    list_.wake_.compare_exchange_strong(mine, nullptr);
}

void TGraphBase_WindowThread::Start() {
    if (thread_.joinable())
        return;
    terminated_ = false;
    thread_ = std::thread([this] { Execute(); });
}

void TGraphBase_WindowThread::Stop() {
    terminated_ = true;
    signal_.Notify();
    if (thread_.joinable())
        thread_.join();
}

bool TGraphBase_WindowThread::RunPass() {
    std::lock_guard guard(list_.lock_);
    TGraphBase_WindowList* list = &list_;
    bool found = false;
    for (TGraphBase_WindowList::Entry& entry : list_.entries_) {
        if (terminated_)
            return found;
        const uint64_t flags = mailboxes_.MessageOf(entry.Mailbox, 0).TakeFlags();
        found = found || flags != 0;
        if (flags == 0 || terminated_)
            continue;
        entry.Pending |= flags;
        if (entry.Posted)
            continue; // the message on its way takes these bits too
        entry.Posted = true;
        // Two words of capture stay inside std::function's own storage: no allocation of ours.
        const uint32_t serial = entry.Serial;
        PostToMainThread([list, serial] { list->Deliver(serial); });
    }
    return found;
}

void TGraphBase_WindowThread::Execute() {
    const auto stop = [this] { return terminated_.load(); };
    while (!terminated_) {
        // Cleared before taking: a bit raised from here on wakes the thread again after an empty pass.
        signal_.Clear();
        bool found = true;
        try {
            found = RunPass();
        } catch (const std::exception&) {
            // A failed pass is dropped as a whole; the next one starts after the pause.
        }
        passes_.fetch_add(1, std::memory_order_relaxed);
        if (found)
            signal_.Pause(std::chrono::milliseconds(10), stop);
        else
            signal_.WaitRaised(stop);
    }
}

TGraphBase_WindowList& ChartWindowList() {
    static TGraphBase_WindowList list;
    return list;
}

TGraphBase_WindowThread& ChartUpdateThread() {
    static TGraphBase_WindowThread thread(ChartWindowList(), KOInternalMessageHolder());
    return thread;
}

} // namespace korvane

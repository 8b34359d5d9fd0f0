#pragma once
#include "services/DdeMgr.h"

#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace korvane {

struct TDdePair {
    std::string Topic, Item;
};
struct TDdePublicItem {
    std::string Topic, Item, Value;
};

// The quote server's own thread: it owns the manager (TDdeMgr) and its socket and runs their
// event loop. Other threads only queue work through RegisterItem and PublishValue, which take
// one queue lock and wake the thread; the thread handles one queued entry per wake-up so that
// clients are served between entries. When the service name is served already (a second
// terminal) or the socket cannot be made, the thread logs it and ends; queued work then waits
// unhandled within the caps. Stopped and joined by its destructor.
class TDdeThread final : public QThread {
public:
    static constexpr size_t MaxWaitingValues = 10000;

    TDdeThread(std::string folder, TDdeMgr::SourceStarter startSource);
    ~TDdeThread() override;

    // Queues a topic/item pair once per name (case-insensitive); a duplicate posts nothing.
    void RegisterItem(const std::string& topic, const std::string& item);
    // Queues a value; with MaxWaitingValues waiting the oldest is dropped first.
    void PublishValue(const std::string& topic, const std::string& item, const std::string& value);

    // Pairs queued for registration so far (duplicates not counted).
    uint64_t RegistrationsQueued() const;
    std::vector<TDdePublicItem> WaitingValues() const;

    enum class State { Starting, Serving, NotServing };
    // Waits until the server listens or gave up, at most timeoutMs.
    State WaitStarted(int timeoutMs) const;
    std::string SocketPath() const;
    // Runs work on the thread with its manager and waits (tests look inside with it).
    void RunInThread(const std::function<void(TDdeMgr&)>& work);

protected:
    void run() override;

private:
    class TInbox;
    template <class T>
    std::optional<T> TakeNext(std::mutex& lock, std::deque<T>& queue, bool& wakePending, int kind);
    void HandleRegistration();
    void HandlePublication();
    void Wake(int kind);
    void SetState(State state);

    const std::string folder_;
    const TDdeMgr::SourceStarter startSource_;
    std::unique_ptr<TInbox> inbox_;
    TDdeMgr* manager_ = nullptr; // the thread's, while it serves

    mutable std::mutex registrationLock_;
    std::deque<TDdePair> registrations_;
    std::unordered_set<std::string> keys_; // upper-case topic + "!" + item
    uint64_t registrationsQueued_ = 0;
    bool registrationWake_ = false;

    mutable std::mutex publicationLock_;
    std::deque<TDdePublicItem> publications_;
    bool publicationWake_ = false;

    mutable std::mutex stateLock_;
    mutable std::condition_variable stateChanged_;
    State state_ = State::Starting;
    std::string socketPath_;
};

} // namespace korvane

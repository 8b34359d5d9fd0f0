/*
 * Runs the quote server on its own Qt thread and lets other threads feed it through two locked
 * queues. RegisterItem and PublishValue queue an entry and post a wake-up event only when none is
 * pending. The inbox, moved to the thread, turns each wake-up into one handled entry. TakeNext
 * then posts a fresh wake-up while entries remain, so client events are handled between entries.
 * run owns the manager for the life of its event loop, and the state, guarded by its own lock and
 * condition, tells WaitStarted callers whether serving began.
 */
#include "services/DdeThread.h"

#include "core/DetailedLog.h"
#include "services/DdeErrors.h"
#include "services/DdeValues.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

namespace korvane {

namespace {

// Three user event types, told apart by the inbox.
const QEvent::Type RegistrationEvent = QEvent::Type(QEvent::User + 1402);
const QEvent::Type PublicationEvent = QEvent::Type(QEvent::User + 1403);
const QEvent::Type WorkEvent = QEvent::Type(QEvent::User + 1404);

// Work for the thread with a reply the caller waits for.
class TWorkEvent final : public QEvent {
public:
    // Carries a function to run on the thread when the inbox receives it.
    explicit TWorkEvent(std::function<void()> work) : QEvent(WorkEvent), Work(std::move(work)) {}
    std::function<void()> Work;
};

void LogServer(const std::string& text) {
    WriteLog("Quote server: " + text, LogName::InternalError, LogLevel::Always, Now());
}

} // namespace

// Receives the thread's wake-ups; lives in the thread.
class TDdeThread::TInbox final : public QObject {
public:
    // Holds a reference to its owner and forwards each event kind to the owner's handler.
    explicit TInbox(TDdeThread& owner) : owner_(owner) {}

protected:
    // Runs in the thread's event loop, because the constructor moved the inbox there.
    void customEvent(QEvent* event) override {
        if (event->type() == RegistrationEvent)
            owner_.HandleRegistration();
        else if (event->type() == PublicationEvent)
            owner_.HandlePublication();
        else if (event->type() == WorkEvent)
            static_cast<TWorkEvent*>(event)->Work();
    }

private:
    TDdeThread& owner_;
};

TDdeThread::TDdeThread(std::string folder, TDdeMgr::SourceStarter startSource)
    : folder_(std::move(folder)), startSource_(std::move(startSource)), inbox_(std::make_unique<TInbox>(*this)) {
    // Moving the inbox to this thread makes every event posted to it run inside run's exec loop.
    inbox_->moveToThread(this);
}

TDdeThread::~TDdeThread() {
    // quit ends exec; wait joins the thread, so the manager is gone before the members are
    // destroyed.
    quit();
    wait();
}

void TDdeThread::run() {
    {
        // The manager lives in this block, so it is destroyed before the state turns NotServing.
        TDdeMgr manager(folder_, DdeServiceName, startSource_);
        manager.Server().OnDropped = [](const std::string& why) { LogServer("client dropped: " + why); };
        const TDdeServer::ListenResult result = manager.Start();
        // On failure run returns without an event loop, so posted wake-ups are never handled and
        // queued entries stay waiting.
        if (result != TDdeServer::ListenResult::Listening) {
            LogServer(result == TDdeServer::ListenResult::AlreadyServed
                          ? "another program serves the name; this one runs without it"
                          : "not started: " + DdeErrorText(0x4003));
            SetState(State::NotServing);
            return;
        }
        {
            // The path is stored before the state turns Serving, so a caller woken by WaitStarted
            // reads it filled.
            std::lock_guard lock(stateLock_);
            socketPath_ = manager.Server().SocketPath();
        }
        // manager_ points at the local manager only while exec runs; handlers check it for null.
        manager_ = &manager;
        SetState(State::Serving);
        exec();
        manager_ = nullptr;
    }
    SetState(State::NotServing);
}

void TDdeThread::SetState(State state) {
    {
        std::lock_guard lock(stateLock_);
        state_ = state;
    }
    // Notified after the lock is released, so woken waiters do not block on it.
    stateChanged_.notify_all();
}

TDdeThread::State TDdeThread::WaitStarted(int timeoutMs) const {
    std::unique_lock lock(stateLock_);
    // On timeout the state can still be Starting, and that is what is returned.
    stateChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return state_ != State::Starting; });
    return state_;
}

std::string TDdeThread::SocketPath() const {
    std::lock_guard lock(stateLock_);
    return socketPath_;
}

void TDdeThread::Wake(int kind) {
    // 1402 posts a registration wake-up; any other kind posts a publication wake-up.
    QCoreApplication::postEvent(inbox_.get(), new QEvent(kind == 1402 ? RegistrationEvent : PublicationEvent));
}

void TDdeThread::RegisterItem(const std::string& topic, const std::string& item) {
    bool wake = false;
    {
        std::lock_guard lock(registrationLock_);
        // The key is case-insensitive: "eurusd" and "EURUSD" with item "BID" both give
        // "EURUSD!BID", and the second returns at once.
        if (!keys_.insert(UpperCase(topic + "!" + item)).second)
            return;
        registrations_.push_back({topic, item});
        ++registrationsQueued_;
        // Only the first entry since the last handled wake-up posts one; later entries ride on the
        // pending wake-up.
        wake = !registrationWake_;
        registrationWake_ = true;
    }
    if (wake)
        Wake(1402);
}

void TDdeThread::PublishValue(const std::string& topic, const std::string& item, const std::string& value) {
    bool wake = false;
    {
        std::lock_guard lock(publicationLock_);
        // At MaxWaitingValues waiting, the oldest values are dropped first, so the 10001st value
        // pushes out the front one.
        while (publications_.size() >= MaxWaitingValues)
            publications_.pop_front();
        publications_.push_back({topic, item, value});
        wake = !publicationWake_;
        publicationWake_ = true;
    }
    if (wake)
        Wake(1403);
}

// One entry per wake-up; a queue that still holds entries wakes the thread again, after the
// events that wait now (clients among them).
template <class T>
std::optional<T> TDdeThread::TakeNext(std::mutex& lock, std::deque<T>& queue, bool& wakePending, int kind) {
    // Takes the front entry and sets the pending flag to whether entries remain; with three queued
    // and one wake-up, each handling posts the next, giving three wake-ups in all.
    std::optional<T> next;
    bool more = false;
    {
        std::lock_guard guard(lock);
        if (!queue.empty()) {
            next = std::move(queue.front());
            queue.pop_front();
        }
        more = wakePending = !queue.empty();
    }
    if (more)
        Wake(kind);
    return next;
}

void TDdeThread::HandleRegistration() {
    // An entry is taken even when no manager serves, and is then dropped.
    const std::optional<TDdePair> pair = TakeNext(registrationLock_, registrations_, registrationWake_, 1402);
    if (pair && manager_)
        manager_->RegisterItem(pair->Topic, pair->Item);
}

void TDdeThread::HandlePublication() {
    const std::optional<TDdePublicItem> value =
        TakeNext(publicationLock_, publications_, publicationWake_, 1403);
    if (value && manager_)
        manager_->SetItemValue(value->Topic, value->Item, value->Value);
}

uint64_t TDdeThread::RegistrationsQueued() const {
    std::lock_guard lock(registrationLock_);
    return registrationsQueued_;
}

std::vector<TDdePublicItem> TDdeThread::WaitingValues() const {
    std::lock_guard lock(publicationLock_);
    // Returns a copy made under the lock.
    return {publications_.begin(), publications_.end()};
}

void TDdeThread::RunInThread(const std::function<void(TDdeMgr&)>& work) {
    struct TDone {
        std::mutex Lock;
        std::condition_variable Finished;
        bool Ran = false;
    };
    // The shared state outlives a caller that stopped waiting, so work that runs after the
    // five-second timeout still writes to live memory.
    const auto done = std::make_shared<TDone>();
    // The work function is copied into the event; without a manager it is skipped, but the caller
    // is still released.
    QCoreApplication::postEvent(inbox_.get(), new TWorkEvent([this, done, work] {
                                    if (manager_)
                                        work(*manager_);
                                    std::lock_guard lock(done->Lock);
                                    done->Ran = true;
                                    done->Finished.notify_all();
                                }));
    std::unique_lock lock(done->Lock);
    // Returns after at most five seconds whether or not the work ran.
    done->Finished.wait_for(lock, std::chrono::seconds(5), [&] { return done->Ran; });
}

} // namespace korvane

/*
 * Runs the ping loop on its own thread and posts each reply to the main thread. The loop, Stop and
 * each queued task share one TShared by shared pointer, so a task still queued after the object is
 * gone checks Stopped and drops its reply.
 */
#include "services/PingThread.h"

#include "core/MainThread.h"

namespace korvane {

TPingThread::TPingThread(std::string host, TNetworkProbes probes, std::function<void(const TEchoReply&)> onReply)
    : host_(std::move(host)), probes_(std::move(probes)),
      onReply_(std::make_shared<std::function<void(const TEchoReply&)>>(std::move(onReply))) {
    thread_ = std::thread([this] { Run(); });
}

TPingThread::~TPingThread() {
    Stop();
    if (thread_.joinable())
        thread_.join();
}

void TPingThread::Stop() {
    {
        std::lock_guard lock(shared_->Lock);
        shared_->Stopped = true;
    }
    shared_->Woken.notify_all();
}

void TPingThread::Run() {
    for (int sequence = 1; !shared_->Stopped; ++sequence) {
        TEchoReply reply = probes_.Echo(host_, 64, ReceiveTimeoutMs, &shared_->Stopped);
        reply.Sequence = sequence;
        // A reply that finishes after Stop is never posted.
        if (shared_->Stopped)
            return;
        PostToMainThread([shared = shared_, onReply = onReply_, reply] {
            if (!shared->Stopped && *onReply)
                (*onReply)(reply);
        });
        std::unique_lock lock(shared_->Lock);
        // Sleeps for PauseMs unless Stop sets the flag and notifies first.
        shared_->Woken.wait_for(lock, std::chrono::milliseconds(PauseMs), [this] { return shared_->Stopped.load(); });
    }
}

} // namespace korvane

/*
 * Diagnoses connectivity in a detached worker thread that runs the steps in a fixed order, each
 * after a stoppable pause. First comes the system's Internet state. Only if that is true is the
 * server host sent an echo, and only if the echo gets no reply is the web probe tried. A final
 * report then closes the run. Each result reaches its report callback on the main thread, and
 * Stop, from any thread, cuts the pause short and silences later reports.
 */
#include "server/ConnectionChecker.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "platform/InternetState.h"
#include "server/CurlApi.h"

#include <chrono>
#include <thread>

namespace korvane {

TConnectionChecker::TConnectionChecker(std::string pingHost, int pingTimeoutMs, std::string probeUrl)
    : pingHost_(std::move(pingHost)), pingTimeoutMs_(pingTimeoutMs), probeUrl_(std::move(probeUrl)) {
    probes_.internet = &IsInternetConnected;
    probes_.ping = [this](const std::string& host, int timeoutMs) {
        return IcmpEcho(host, timeoutMs, 32, &stopped_);
    };
    probes_.probe = &TConnectionChecker::ProbeUrlWithHead;
}

// Only non-empty members replace the current probes, so a test may swap one step and keep the
// others.
void TConnectionChecker::SetProbes(Probes probes) {
    if (probes.internet)
        probes_.internet = std::move(probes.internet);
    if (probes.ping)
        probes_.ping = std::move(probes.ping);
    if (probes.probe)
        probes_.probe = std::move(probes.probe);
}

void TConnectionChecker::Start() {
    if (started_)
        return;
    started_ = true;
    // The thread holds a shared pointer, so the checker outlives the session's handle until the
    // thread ends; shared_from_this requires the checker to be owned by a std::shared_ptr already.
    std::thread([self = shared_from_this()] { self->Execute(); }).detach();
}

void TConnectionChecker::Stop() {
    {
        // Setting the flag under the wait lock keeps a Pause that has just tested it from missing
        // the notify and sleeping the whole delay.
        std::lock_guard g(waitLock_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool TConnectionChecker::Pause() {
    std::unique_lock g(waitLock_);
    // Ends early once the stop flag is set, otherwise after stepDelayMs_ milliseconds.
    wake_.wait_for(g, std::chrono::milliseconds(stepDelayMs_), [this] { return stopped_.load(); });
    return !stopped_;
}

void TConnectionChecker::Report(const std::function<void()>& call) {
    // The stop flag is read again on the main thread: a stop that comes while the report waits in
    // the queue still silences it.
    RunOnMainThread([this, &call] {
        if (!stopped_)
            call();
    });
}

EchoOutcome TConnectionChecker::Ping(const std::string& host, int timeoutMs) {
    const EchoOutcome outcome = probes_.ping(host, timeoutMs);
    if (outcome == EchoOutcome::Replied)
        doneFlags_ |= EchoReplied;
    return outcome;
}

bool TConnectionChecker::Probe(const std::string& url) {
    // Set before the probe runs, so the flag means tried, whatever the outcome.
    doneFlags_ |= ProbeTried;
    return probes_.probe(url);
}

bool TConnectionChecker::ProbeUrlWithHead(const std::string& url) {
    if (url.empty())
        return false;
    try {
        const TCurlApi& api = Curl();
        CURL* curl = api.EasyInit();
        if (!curl)
            return false;
        api.EasySetopt(curl, CURLOPT_URL, url.c_str());
        api.EasySetopt(curl, CURLOPT_NOBODY, 1L);
        api.EasySetopt(curl, CURLOPT_TIMEOUT, 10L);
        api.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        api.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        const CURLcode rc = api.EasyPerform(curl);
        api.EasyCleanup(curl);
        return rc == CURLE_OK;
    } catch (const std::runtime_error&) {
        return false; // no HTTP library: the address cannot be reached either
    }
}

void TConnectionChecker::Execute() {
    try {
        if (!Pause())
            return;
        // lastResult_ carries the latest step's verdict into the end report. Example: connected,
        // no echo reply, probe succeeds gives an end result of true with flags 1 | 4 = 5.
        lastResult_ = probes_.internet();
        if (lastResult_)
            doneFlags_ |= InternetReported;
        Report([&] {
            if (internetReport_)
                internetReport_(lastResult_);
        });

        if (lastResult_) {
            if (!Pause())
                return;
            const EchoOutcome echo = Ping(pingHost_, pingTimeoutMs_);
            lastResult_ = echo == EchoOutcome::Replied;
            Report([&] {
                if (pingReport_)
                    pingReport_(echo, pingHost_);
            });
            // Where no echo can be sent the web probe still tells whether the network works.
            if (!lastResult_) {
                if (!Pause())
                    return;
                lastResult_ = Probe(probeUrl_);
                Report([&] {
                    if (probeReport_)
                        probeReport_(lastResult_, probeUrl_);
                });
            }
        }

        if (!Pause())
            return;
        Report([&] {
            if (endReport_)
                endReport_(lastResult_, doneFlags_);
        });
    } catch (const std::exception& e) {
        // A failing report handler must not take the process down with it.
        LogFailure("TConnectionChecker", e);
    }
}

} // namespace korvane

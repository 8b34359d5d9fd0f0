#pragma once
#include "platform/IcmpEcho.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace korvane {

// Finds out, step by step, why the server cannot be reached: does the system report an Internet
// connection, does the server's host answer an echo, can an outside web page be reached. Runs in its
// own short-lived thread, which keeps the checker alive until it ends; the session owns the handle and
// stops it. Every report is a synchronised call on the main thread; a stopped checker reports nothing.
class TConnectionChecker : public std::enable_shared_from_this<TConnectionChecker> {
public:
    enum DoneFlag { InternetReported = 1, EchoReplied = 2, ProbeTried = 4 };

    using InternetReport = std::function<void(bool result)>;
    // The echo outcome keeps "not permitted here" apart from "no reply".
    using PingReport = std::function<void(EchoOutcome result, const std::string& host)>;
    using ProbeReport = std::function<void(bool result, const std::string& url)>;
    using EndReport = std::function<void(bool result, int doneFlags)>;

    // What each step asks; replaced by tests. Defaults: the system's connection state, an ICMP echo,
    // an HTTPS HEAD request with a 10-second time-out.
    struct Probes {
        std::function<bool()> internet;
        std::function<EchoOutcome(const std::string& host, int timeoutMs)> ping;
        std::function<bool(const std::string& url)> probe;
    };

    TConnectionChecker(std::string pingHost, int pingTimeoutMs, std::string probeUrl);

    void SetInternetReport(InternetReport report) { internetReport_ = std::move(report); }
    void SetPingReport(PingReport report) { pingReport_ = std::move(report); }
    void SetProbeReport(ProbeReport report) { probeReport_ = std::move(report); }
    void SetEndReport(EndReport report) { endReport_ = std::move(report); }
    void SetProbes(Probes probes);
    void SetStepDelayMs(int ms) { stepDelayMs_ = ms; }

    // Starts the thread (once). Main thread.
    void Start();
    // Asks the thread to end; it sends no further report. Any thread; returns at once.
    void Stop();
    bool Stopped() const { return stopped_.load(); }

    EchoOutcome Ping(const std::string& host, int timeoutMs);
    bool Probe(const std::string& url);

    static bool ProbeUrlWithHead(const std::string& url);

private:
    void Execute();
    // Waits one step delay; false when the checker was stopped meanwhile.
    bool Pause();
    void Report(const std::function<void()>& call);

    std::string pingHost_;
    int pingTimeoutMs_;
    std::string probeUrl_;
    int stepDelayMs_ = 500;
    bool lastResult_ = false;
    int doneFlags_ = 0;
    Probes probes_;
    InternetReport internetReport_;
    PingReport pingReport_;
    ProbeReport probeReport_;
    EndReport endReport_;

    std::atomic<bool> stopped_{false};
    bool started_ = false;
    std::mutex waitLock_;
    std::condition_variable wake_;
};

} // namespace korvane

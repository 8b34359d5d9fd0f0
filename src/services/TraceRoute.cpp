/*
 * Runs one trace route on a worker thread in three steps, Resolve, Ping and Trace, each of which
 * may end the run early, and then always posts Finished. Every result goes out through Post, which
 * queues it to the main thread behind the shared alive_ flag so that nothing reaches the callbacks
 * once the destructor has run. stopped_ ends the run between steps and hops, while cancelled_ is
 * handed to each echo and ends the hop loop at once.
 */
#include "services/TraceRoute.h"

#include "core/MainThread.h"

#include <cstdio>
#include <fstream>

namespace korvane {

namespace {

// The pattern takes one %s; text longer than the 512-byte buffer is cut.
std::string Format(const char* pattern, const std::string& a) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, a.c_str());
    return text;
}

} // namespace

TTraceRoute::TTraceRoute(std::string target, int maxHops, TNetworkProbes probes, Callbacks callbacks)
    : target_(std::move(target)), maxHops_(maxHops), probes_(std::move(probes)),
      callbacks_(std::make_shared<Callbacks>(std::move(callbacks))) {
    thread_ = std::thread([this] { Run(); });
}

TTraceRoute::~TTraceRoute() {
    *alive_ = false;
    stopped_ = true;
    cancelled_ = true;
    if (thread_.joinable())
        thread_.join();
}

void TTraceRoute::Post(std::function<void(Callbacks&)> call) {
    // The task holds its own shared pointers to alive_ and callbacks_, so it stays valid after the
    // object is destroyed.
    PostToMainThread([alive = alive_, callbacks = callbacks_, call = std::move(call)] {
        if (*alive)
            call(*callbacks);
    });
}

void TTraceRoute::Run() {
    // Each stopped_ check sits between steps, so a Stop during resolving or the test echo ends the
    // run before the next step.
    if (Resolve() && !stopped_ && Ping() && !stopped_)
        Trace();
    Post([](Callbacks& c) {
        if (c.Finished)
            c.Finished();
    });
}

bool TTraceRoute::Resolve() {
    const auto log = [this](const std::string& line) {
        Post([line](Callbacks& c) { c.Log(line); });
    };
    log(Format("resolving %s", target_));
    const std::string address = probes_.Lookup(target_);
    if (address.empty()) {
        log("Host not found: " + target_);
        return false;
    }
    // address_ is written here on the worker thread and read only by the later steps on the same
    // thread.
    address_ = address;
    log(Format("%s resolved to ", target_) + address);
    return true;
}

// False when the system allows no echo at all: a trace would only repeat that.
bool TTraceRoute::Ping() {
    const TEchoReply reply = probes_.Echo(address_, maxHops_, EchoTimeoutMs, &cancelled_);
    std::string line;
    switch (reply.Status) {
    case EchoStatus::Echo:
        line = "response from host " + reply.Source + " in " + std::to_string(reply.TimeMs) + " millisec.";
        break;
    case EchoStatus::Error:
        line = "Unknown error.";
        break;
    case EchoStatus::Timeout:
        line = "Timed out.";
        break;
    case EchoStatus::Unreachable:
        line = "Host " + reply.Source + " reports destination network unreachable.";
        break;
    case EchoStatus::TtlExpired:
        line = "Hope " + std::to_string(reply.Ttl) + " " + reply.Source + ": TTL expired.";
        break;
    case EchoStatus::Unavailable:
        line = EchoNotPermittedText;
        break;
    }
    Post([line](Callbacks& c) { c.Log(line); });
    // Unavailable ends the run; any other outcome, even a timeout, lets the trace go on.
    return reply.Status != EchoStatus::Unavailable;
}

std::string TTraceRoute::NodeName(const std::string& address) const {
    std::string error;
    const std::string name = probes_.ReverseLookup(address, error);
    // Gives the reverse-lookup name, or "Error: " followed by the lookup's error text when no name
    // comes back.
    return name.empty() ? "Error: " + error : name;
}

void TTraceRoute::Trace() {
    for (int hop = 1; hop <= maxHops_ && !stopped_; ++hop) {
        const TEchoReply reply = probes_.Echo(address_, hop, EchoTimeoutMs, &cancelled_);
        // Only the destructor sets cancelled_, so this return skips the row of the interrupted
        // echo.
        if (cancelled_)
            return;
        TTraceHop row{hop, reply.Source, {}, {}};
        bool last = false;
        switch (reply.Status) {
        case EchoStatus::Echo: {
            std::string error;
            row.Name = probes_.ReverseLookup(reply.Source, error);
            if (row.Name.empty())
                row.Name = reply.Source;
            row.Note = "Reached in : " + std::to_string(reply.TimeMs) + " ms";
            last = true;
            break;
        }
        case EchoStatus::Error:
            row.Name = NodeName(reply.Source);
            row.Note = "Unknown error.";
            break;
        case EchoStatus::Timeout:
            // A timeout replaces the whole row, address included, with placeholders.
            row = {hop, "?.?.?.?", "DNS ?", "Timed out."};
            break;
        case EchoStatus::Unreachable:
            row.Name = NodeName(reply.Source);
            row.Note = "Destination network unreachable";
            last = true;
            break;
        case EchoStatus::TtlExpired:
            row.Name = NodeName(reply.Source);
            row.Note = "TTL=" + std::to_string(reply.Ttl);
            break;
        case EchoStatus::Unavailable:
            row = {hop, "?.?.?.?", "DNS ?", EchoNotPermittedText};
            last = true;
            break;
        }
        Post([row](Callbacks& c) { c.Hop(row); });
        if (last)
            return;
    }
}

bool WriteTraceLogFile(const std::string& path, const std::vector<std::string>& log,
                       const std::vector<TTraceHop>& hops) {
    // Binary mode keeps the CR LF line ends exactly as written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const std::string& line : log)
        out << line << "\r\n";
    out << "Detail:\r\n";
    for (const TTraceHop& hop : hops)
        out << hop.Hop << '\t' << hop.Address << '\t' << hop.Name << '\t' << hop.Note << "\r\n";
    return bool(out);
}

} // namespace korvane

#pragma once
#include "platform/IcmpEcho.h"

#include <atomic>
#include <functional>
#include <string>

namespace korvane {

// The network calls of the diagnostics windows: the platform's by default, fakes in tests.
// Blocking; called on worker threads.
struct TNetworkProbes {
    // Dotted address of a host; empty when it does not resolve.
    std::function<std::string(const std::string& host)> Lookup = &LookupHostAddress;
    // Host name of an address; empty with the failure's text in `error`.
    std::function<std::string(const std::string& address, std::string& error)> ReverseLookup = &korvane::ReverseLookup;
    // One echo with a time to live; `cancelled` ends the wait early.
    std::function<TEchoReply(const std::string& address, int ttl, int timeoutMs, const std::atomic<bool>* cancelled)>
        Echo = [](const std::string& address, int ttl, int timeoutMs, const std::atomic<bool>* cancelled) {
            return IcmpEchoWithTtl(address, ttl, timeoutMs, 32, cancelled);
        };
};

// The text told when the system allows no ping socket (never counted as a lost reply).
inline constexpr const char* EchoNotPermittedText = "Ping is not permitted on this computer.";

} // namespace korvane

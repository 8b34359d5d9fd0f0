#pragma once
#include <atomic>
#include <string>

namespace korvane {

// ICMP echo and host lookup for the connection checker and the network diagnostics.
// The echo uses an unprivileged ping socket (SOCK_DGRAM/IPPROTO_ICMP); where the system does
// not allow one the answer is Unavailable, so callers can tell "not permitted" from "no reply".
// Blocking calls; any thread.

enum class EchoOutcome { Replied, Failed, Unavailable };

// First IPv4 address of the host in dotted form, empty when the name does not resolve.
std::string LookupHostAddress(const std::string& host);

// Resolves the host, sends one echo carrying `dataSize` bytes of a fixed pattern and waits at most
// `timeoutMs` for its reply. `cancelled`, when given, is polled while waiting so a stop ends early.
EchoOutcome IcmpEcho(const std::string& host, int timeoutMs, int dataSize = 32,
                     const std::atomic<bool>* cancelled = nullptr);

} // namespace korvane

#pragma once
#include <atomic>
#include <string>

namespace korvane {

// ICMP echo and host lookup for the connection checker and the network diagnostics.
// The echo uses an unprivileged ping socket (SOCK_DGRAM/IPPROTO_ICMP); where the system does
// not allow one the answer is Unavailable, so callers can tell "not permitted" from "no reply".
// Blocking calls; any thread.

enum class EchoOutcome { Replied, Failed, Unavailable };

// What came back for one echo: its reply, an error, nothing in time, an unreachable destination,
// a router whose time to live ran out, or no ping socket at all.
enum class EchoStatus { Echo, Error, Timeout, Unreachable, TtlExpired, Unavailable };

struct TEchoReply {
    EchoStatus Status = EchoStatus::Error;
    std::string Source; // dotted address that answered; empty without an answer
    int Sequence = 0;   // of the echo sent
    int Ttl = 0;        // time to live of the answering packet; 0 when the system did not tell it
    int TimeMs = 0;     // round trip
    int Bytes = 0;      // data bytes of an echo reply
};

// First IPv4 address of the host in dotted form, empty when the name does not resolve.
std::string LookupHostAddress(const std::string& host);

// The host name of a dotted address by reverse lookup; empty with the failure's text in `error`.
std::string ReverseLookup(const std::string& address, std::string& error);

// Resolves the host, sends one echo carrying `dataSize` bytes of a fixed pattern and waits at most
// `timeoutMs` for its reply. `cancelled`, when given, is polled while waiting so a stop ends early.
EchoOutcome IcmpEcho(const std::string& host, int timeoutMs, int dataSize = 32,
                     const std::atomic<bool>* cancelled = nullptr);

// The same with the packet's time to live (1..255) and the full answer: a router on the way
// reports TtlExpired or Unreachable with its own address (read from the socket's error queue).
// An unresolved host gives Error; a cancel gives Timeout.
TEchoReply IcmpEchoWithTtl(const std::string& host, int ttl, int timeoutMs, int dataSize = 32,
                           const std::atomic<bool>* cancelled = nullptr);

} // namespace korvane

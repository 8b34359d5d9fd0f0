/*
 * Resolves host names to IPv4 addresses and back, and sends one ICMP echo over an unprivileged
 * ping socket, reporting what answered. IcmpEchoWithTtl resolves the host and builds the echo with
 * a process-wide sequence number and its checksum. It sends the echo, then polls the socket in
 * steps of at most 100 ms until the deadline or a cancel. Readable data is matched as an echo
 * reply, while an error condition means a router's report waits in the socket's error queue.
 * IcmpEcho wraps it with a time to live of 64 and folds the detailed status into three outcomes.
 */
#include "platform/IcmpEcho.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <linux/errqueue.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace korvane {

namespace {

// Frees the getaddrinfo list when the scope ends, so every early return of Resolve releases it.
struct AddrInfoHolder {
    addrinfo* list = nullptr;
    ~AddrInfoHolder() {
        if (list)
            freeaddrinfo(list);
    }
};

// Closes the socket on every return from IcmpEchoWithTtl; -1 means none was opened.
struct SocketHolder {
    int fd = -1;
    ~SocketHolder() {
        if (fd >= 0)
            close(fd);
    }
};

// Takes the first result of getaddrinfo, restricted by the hints to AF_INET, and copies it into
// out; an empty name, a lookup error or an empty list give false and leave out unchanged.
bool Resolve(const std::string& host, sockaddr_in& out) {
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    AddrInfoHolder res;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res.list) != 0 || !res.list)
        return false;
    std::memcpy(&out, res.list->ai_addr, sizeof(sockaddr_in));
    return true;
}

// Internet checksum: sums big-endian 16-bit words, pads an odd last byte with a zero low byte,
// folds carries back in and complements. E.g. bytes 08 00 00 00 sum to 0x0800, giving 0xF7FF,
// returned in network order so it can be stored straight into the header.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<uint32_t>(data[size - 1] << 8);
    // A loop because one fold can carry again: 0x1FFFF folds to 0x10000, then to 0x0001.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return htons(static_cast<uint16_t>(~sum));
}

} // namespace

std::string LookupHostAddress(const std::string& host) {
    sockaddr_in addr{};
    if (!Resolve(host, addr))
        return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    return text;
}

// Only dotted IPv4 text is accepted; NI_NAMEREQD makes getnameinfo fail instead of returning the
// address itself when no name exists, so an empty result always comes with a reason in error.
std::string ReverseLookup(const std::string& address, std::string& error) {
    error.clear();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        error = "Not an address: " + address;
        return {};
    }
    char name[NI_MAXHOST] = {};
    const int rc = getnameinfo(reinterpret_cast<const sockaddr*>(&addr), sizeof addr, name, sizeof name, nullptr, 0,
                               NI_NAMEREQD);
    if (rc != 0) {
        error = gai_strerror(rc);
        return {};
    }
    return name;
}

namespace {

// One datagram with its sender and control messages; its size, or -1.
struct TReceived {
    sockaddr_in From{};
    // Room for the control messages, such as the time to live and error reports.
    uint8_t Control[512];
    // After ReceiveMessage this header points into the same TReceived (From, Io, Control), so the
    // object must stay in place while the message is read.
    msghdr Message{};
    iovec Io{};
};
// Always non-blocking: callers poll first, so an empty queue returns -1 instead of stalling.
ssize_t ReceiveMessage(int fd, void* data, size_t size, int flags, TReceived& r) {
    r.Io = {data, size};
    r.Message.msg_name = &r.From;
    r.Message.msg_namelen = sizeof r.From;
    r.Message.msg_iov = &r.Io;
    r.Message.msg_iovlen = 1;
    r.Message.msg_control = r.Control;
    r.Message.msg_controllen = sizeof r.Control;
    return recvmsg(fd, &r.Message, flags | MSG_DONTWAIT);
}

// Reads one report of the socket's error queue: a router's "time exceeded" or "unreachable" for
// the echo with this sequence. False when the queue held something else.
bool ReadErrorQueue(int fd, uint16_t sequence, TEchoReply& out) {
    // An error-queue report carries the echo as it was sent, so its ICMP header holds this call's
    // sequence.
    uint8_t data[576];
    TReceived received;
    const ssize_t got = ReceiveMessage(fd, data, sizeof data, MSG_ERRQUEUE, received);
    msghdr& message = received.Message;
    if (got < static_cast<ssize_t>(sizeof(icmphdr)))
        return false;
    const auto* sent = reinterpret_cast<const icmphdr*>(data);
    if (ntohs(sent->un.echo.sequence) != sequence)
        return false;
    // A time to live message seen before the error report is kept in out; the first IP_RECVERR
    // decides the answer.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            out.Ttl = ttl;
        }
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err report{};
        std::memcpy(&report, CMSG_DATA(c), sizeof report);
        // Only reports that came from an ICMP message name a router; a local error is not taken as
        // an answer.
        if (report.ee_origin != SO_EE_ORIGIN_ICMP)
            return false;
        sockaddr_in offender{};
        // The offending router's address follows the sock_extended_err structure in the same
        // control message.
        std::memcpy(&offender, reinterpret_cast<const uint8_t*>(CMSG_DATA(c)) + sizeof report, sizeof offender);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &offender.sin_addr, text, sizeof text);
        out.Source = text;
        // Time exceeded maps to TtlExpired, destination unreachable to Unreachable; any other ICMP
        // type is Error with the router's address still set.
        out.Status = report.ee_type == ICMP_TIME_EXCEEDED ? EchoStatus::TtlExpired
                     : report.ee_type == ICMP_DEST_UNREACH ? EchoStatus::Unreachable
                                                           : EchoStatus::Error;
        return true;
    }
    return false;
}

// Errors meaning the system does not allow or support a ping socket, as opposed to a failure of
// this one echo.
bool NotPermitted(int error) {
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT;
}

} // namespace

TEchoReply IcmpEchoWithTtl(const std::string& host, int ttl, int timeoutMs, int dataSize,
                           const std::atomic<bool>* cancelled) {
    // Status starts as Error, so an unresolved host returns Error with every other field empty.
    TEchoReply result;
    sockaddr_in addr{};
    if (!Resolve(host, addr))
        return result;

    SocketHolder sock;
    sock.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (sock.fd < 0) {
        result.Status = NotPermitted(errno) ? EchoStatus::Unavailable : EchoStatus::Error;
        return result;
    }
    const int on = 1;
    // Out-of-range values are clamped: 0 becomes 1, 300 becomes 255. The setsockopt results are
    // ignored, so the echo is sent even if an option is refused.
    const int timeToLive = std::clamp(ttl, 1, 255);
    setsockopt(sock.fd, IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive);
    // IP_RECVERR queues routers' ICMP errors for ReadErrorQueue; IP_RECVTTL attaches each received
    // packet's time to live as a control message.
    setsockopt(sock.fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    setsockopt(sock.fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);

    // The kernel fills in the identifier of a ping socket; the sequence number tells our reply apart.
    static std::atomic<uint16_t> nextSequence{1};
    // Shared by all threads and calls so concurrent echoes get different numbers; the 16-bit
    // counter wraps from 65535 to 0.
    const uint16_t sequence = nextSequence++;
    result.Sequence = sequence;
    // A negative size sends a bare header; the payload repeats the letters 'a' to 'w'.
    std::vector<uint8_t> packet(sizeof(icmphdr) + static_cast<size_t>(std::max(dataSize, 0)));
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    header->code = 0;
    header->un.echo.sequence = htons(sequence);
    for (size_t i = sizeof(icmphdr); i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>('a' + (i - sizeof(icmphdr)) % 23);
    // Computed last, over the whole packet, while the checksum field is still zero from the
    // vector's initialisation.
    header->checksum = Checksum(packet.data(), packet.size());

    using Clock = std::chrono::steady_clock;
    // The clock starts before sendto, so TimeMs includes the send.
    const auto started = Clock::now();
    const auto elapsedMs = [&started] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
    };
    if (sendto(sock.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        result.Status = (errno == EACCES || errno == EPERM) ? EchoStatus::Unavailable : EchoStatus::Error;
        return result;
    }

    // A negative timeout becomes 0 and ends the wait at the first check with Timeout.
    const auto deadline = started + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::vector<uint8_t> reply(packet.size() + 64);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || (cancelled && cancelled->load())) {
            result.Status = EchoStatus::Timeout;
            return result;
        }
        pollfd pfd{sock.fd, POLLIN, 0};
        // Waits at most 100 ms at a time so a cancel is seen within that span: 1000 ms left gives
        // a 100 ms wait, 30 ms left gives 30.
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 100)));
        // An interrupted poll counts as a quiet one, and the loop checks the deadline again.
        if (ready < 0 && errno != EINTR) {
            result.Status = EchoStatus::Error;
            return result;
        }
        if (ready <= 0)
            continue;
        // A report that is not for this echo is still consumed from the queue, and the wait goes
        // on.
        if (pfd.revents & POLLERR) {
            if (ReadErrorQueue(sock.fd, sequence, result)) {
                result.TimeMs = elapsedMs();
                return result;
            }
            continue;
        }
        TReceived received;
        const ssize_t got = ReceiveMessage(sock.fd, reply.data(), reply.size(), 0, received);
        msghdr& message = received.Message;
        if (got < static_cast<ssize_t>(sizeof(icmphdr)))
            continue;
        const auto* answer = reinterpret_cast<const icmphdr*>(reply.data());
        // Anything that is not the reply to this echo is skipped while the deadline still holds.
        if (answer->type != ICMP_ECHOREPLY || ntohs(answer->un.echo.sequence) != sequence)
            continue;
        result.Status = EchoStatus::Echo;
        result.TimeMs = elapsedMs();
        // Data bytes only: the received size less the ICMP header.
        result.Bytes = static_cast<int>(got) - static_cast<int>(sizeof(icmphdr));
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &received.From.sin_addr, text, sizeof text);
        result.Source = text;
        // Ttl stays 0 when no IP_TTL control message came with the reply.
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
                std::memcpy(&result.Ttl, CMSG_DATA(c), sizeof result.Ttl);
        return result;
    }
}

// An empty host fails at once. Only a reply counts as Replied; timeouts, router reports and errors
// all become Failed.
EchoOutcome IcmpEcho(const std::string& host, int timeoutMs, int dataSize, const std::atomic<bool>* cancelled) {
    if (host.empty())
        return EchoOutcome::Failed;
    const TEchoReply reply = IcmpEchoWithTtl(host, 64, timeoutMs, dataSize, cancelled);
    switch (reply.Status) {
    case EchoStatus::Echo:
        return EchoOutcome::Replied;
    case EchoStatus::Unavailable:
        return EchoOutcome::Unavailable;
    default:
        return EchoOutcome::Failed;
    }
}

} // namespace korvane

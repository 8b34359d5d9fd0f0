#include "platform/IcmpEcho.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace korvane {

namespace {

struct AddrInfoHolder {
    addrinfo* list = nullptr;
    ~AddrInfoHolder() {
        if (list)
            freeaddrinfo(list);
    }
};

struct SocketHolder {
    int fd = -1;
    ~SocketHolder() {
        if (fd >= 0)
            close(fd);
    }
};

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

uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<uint32_t>(data[size - 1] << 8);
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

EchoOutcome IcmpEcho(const std::string& host, int timeoutMs, int dataSize,
                     const std::atomic<bool>* cancelled) {
    sockaddr_in addr{};
    if (!Resolve(host, addr))
        return EchoOutcome::Failed;

    SocketHolder sock;
    sock.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (sock.fd < 0)
        return (errno == EACCES || errno == EPERM || errno == EPROTONOSUPPORT || errno == EAFNOSUPPORT)
                   ? EchoOutcome::Unavailable
                   : EchoOutcome::Failed;

    // The kernel fills in the identifier of a ping socket; the sequence number tells our reply apart.
    static std::atomic<uint16_t> nextSequence{1};
    const uint16_t sequence = nextSequence++;
    std::vector<uint8_t> packet(sizeof(icmphdr) + static_cast<size_t>(std::max(dataSize, 0)));
    auto* header = reinterpret_cast<icmphdr*>(packet.data());
    header->type = ICMP_ECHO;
    header->code = 0;
    header->un.echo.sequence = htons(sequence);
    for (size_t i = sizeof(icmphdr); i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>('a' + (i - sizeof(icmphdr)) % 23);
    header->checksum = Checksum(packet.data(), packet.size());

    if (sendto(sock.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
        return (errno == EACCES || errno == EPERM) ? EchoOutcome::Unavailable : EchoOutcome::Failed;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::vector<uint8_t> reply(packet.size() + 64);
    for (;;) {
        if (cancelled && cancelled->load())
            return EchoOutcome::Failed;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return EchoOutcome::Failed;
        pollfd pfd{sock.fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (ready < 0 && errno != EINTR)
            return EchoOutcome::Failed;
        if (ready <= 0)
            continue;
        const ssize_t got = recv(sock.fd, reply.data(), reply.size(), 0);
        if (got < static_cast<ssize_t>(sizeof(icmphdr)))
            continue;
        const auto* answer = reinterpret_cast<const icmphdr*>(reply.data());
        if (answer->type == ICMP_ECHOREPLY && ntohs(answer->un.echo.sequence) == sequence)
            return EchoOutcome::Replied;
    }
}

} // namespace korvane

#include "platform/SingleInstance.h"

#include "platform/LocalSocket.h"
#include "platform/PrivateFiles.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace korvane {

namespace {

// Every instance of the program uses this name for the lock file.
constexpr const char* LockName = "7C2E9A41-3B6D-4F08-9E15-A0D4C8B27F63.lock";
constexpr int PeerTimeoutMs = 200;
constexpr size_t ReplySize = 4;

void PutLength(std::string& out, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((n >> (8 * i)) & 0xFF));
}

uint32_t GetLength(const std::string& in, size_t at) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
    return n;
}

// Closes a descriptor when it goes out of scope.
struct TDescriptor {
    int Fd;
    ~TDescriptor() {
        if (Fd >= 0)
            close(Fd);
    }
};

// True while a partial packet may still become a whole one.
bool CanBecomePacket(const std::string& buffered) {
    size_t expected = 8;
    if (buffered.size() >= 4)
        expected += GetLength(buffered, 0);
    if (expected <= MaxSingleInstancePacket && buffered.size() >= expected)
        expected += GetLength(buffered, expected - 4);
    return expected <= MaxSingleInstancePacket && buffered.size() < expected;
}

} // namespace

std::string BuildSingleInstancePacket(const std::string& login, const std::string& address) {
    if (login.size() + address.size() + 8 > MaxSingleInstancePacket)
        return {};
    std::string packet;
    PutLength(packet, uint32_t(login.size()));
    packet += login;
    PutLength(packet, uint32_t(address.size()));
    packet += address;
    return packet;
}

std::optional<std::pair<std::string, std::string>> ParseSingleInstancePacket(const std::string& packet) {
    if (packet.size() < 8 || packet.size() > MaxSingleInstancePacket)
        return std::nullopt;
    const size_t loginSize = GetLength(packet, 0);
    if (loginSize > packet.size() - 8)
        return std::nullopt;
    const size_t addressSize = GetLength(packet, 4 + loginSize);
    if (8 + loginSize + addressSize != packet.size())
        return std::nullopt;
    return std::make_pair(packet.substr(4, loginSize), packet.substr(8 + loginSize));
}

std::string SingleInstanceFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return std::string(runtime) + "/korvane";
    return "/tmp/korvane-" + std::to_string(getuid());
}

TSingleInstanceManager::TSingleInstanceManager(std::string folder, std::function<std::string()> currentLogin,
                                               std::function<void()> bringForward)
    : folder_(std::move(folder)), currentLogin_(std::move(currentLogin)),
      bringForward_(std::move(bringForward)) {
    if (!CreatePrivateFolder(folder_) || !FolderSafe())
        return;
    const std::string path = folder_ + "/" + std::to_string(getpid()) + ".sock";
    sockaddr_un address;
    if (!LocalAddress(path, address))
        return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(path.c_str()); // a dead process's with this id
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
        close(fd);
        unlink(path.c_str());
        return;
    }
    listenFd_ = fd;
    socketPath_ = path;
    listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
}

TSingleInstanceManager::~TSingleInstanceManager() {
    Release();
    for (auto& [fd, peer] : peers_) {
        peer.Readable.reset();
        close(fd);
    }
    listening_.reset();
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
}

bool TSingleInstanceManager::FolderSafe() const {
    return FolderOfThisUserOnly(folder_);
}

void TSingleInstanceManager::Release() {
    if (lockFd_ >= 0)
        close(lockFd_);
    lockFd_ = -1;
}

bool TSingleInstanceManager::Check(const std::string& login, const std::string& address) {
    owner_ = false;
    Release();
    if (listenFd_ < 0 || !FolderSafe())
        return true;
    const std::string lockPath = folder_ + "/" + LockName;
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0)
        return true;
    bool found = false;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        owner_ = true; // no other owner runs
    } else {
        const std::string packet = BuildSingleInstancePacket(login, address);
        if (packet.empty()) {
            Release();
            return true;
        }
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            const std::string path = entry.path().string();
            if (entry.path().extension() != ".sock" || path == socketPath_)
                continue;
            if (AskPeer(path, packet)) {
                found = true;
                break;
            }
        }
        owner_ = !found;
    }
    if (!owner_) {
        Release();
        return false;
    }
    serverAddress_ = address;
    // Held shared while this instance owns; a peer between its exclusive test and its own shared
    // lock is gone within moments.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PeerTimeoutMs);
    while (flock(lockFd_, LOCK_SH | LOCK_NB) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

bool TSingleInstanceManager::AskPeer(const std::string& path, const std::string& packet) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PeerTimeoutMs);
    const auto remainingMs = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        return std::max<int>(0, int(left.count()));
    };
    sockaddr_un address;
    if (!LocalAddress(path, address))
        return false;
    const TDescriptor peer{socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (peer.Fd < 0)
        return false;
    // A peer whose queue is full would block the connect and the send: both wait at most this long.
    const timeval wait{0, PeerTimeoutMs * 1000};
    setsockopt(peer.Fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(peer.Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    for (size_t sent = 0; sent < packet.size();) {
        const ssize_t n = send(peer.Fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        if (n <= 0 || remainingMs() == 0)
            return false;
        sent += size_t(n);
    }
    std::string reply;
    while (reply.size() < ReplySize) {
        pollfd readable{peer.Fd, POLLIN, 0};
        if (poll(&readable, 1, remainingMs()) <= 0)
            return false;
        char buffer[ReplySize];
        const ssize_t n = recv(peer.Fd, buffer, ReplySize - reply.size(), 0);
        if (n <= 0)
            return false;
        reply.append(buffer, size_t(n));
    }
    return GetLength(reply, 0) == 1;
}

void TSingleInstanceManager::Accept() {
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // none left (or a failure the next connection may not have)
        if (PeerUserId(fd) != long(getuid())) {
            close(fd); // another user learns nothing of this login
            continue;
        }
        TPeer& peer = peers_[fd];
        peer.Readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer.Readable.get(), &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
    }
}

void TSingleInstanceManager::Drop(int fd) {
    const auto it = peers_.find(fd);
    if (it == peers_.end())
        return;
    // Called from the notifier's own signal.
    RetireNotifier(std::move(it->second.Readable));
    peers_.erase(it);
    close(fd);
}

void TSingleInstanceManager::Read(int fd) {
    const auto it = peers_.find(fd);
    if (it == peers_.end())
        return;
    std::string& received = it->second.Received;
    char buffer[MaxSingleInstancePacket + 1];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        Drop(fd); // gone before its packet was whole
        return;
    }
    received.append(buffer, size_t(n));
    const auto packet = ParseSingleInstancePacket(received);
    if (!packet) {
        if (!CanBecomePacket(received))
            Drop(fd);
        return;
    }
    const bool same =
        owner_ && currentLogin_ && packet->first == currentLogin_() && packet->second == serverAddress_;
    std::string reply;
    PutLength(reply, same ? 1 : 0);
    // Four bytes always fit a fresh local socket's buffer.
    (void)!send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    Drop(fd);
    if (same && bringForward_)
        bringForward_();
}

} // namespace korvane

namespace korvane {

namespace {
TSingleInstanceManager* g_singleInstance = nullptr;
} // namespace

TSingleInstanceManager* SingleInstanceManager() {
    return g_singleInstance;
}

void SetSingleInstanceManager(TSingleInstanceManager* manager) {
    g_singleInstance = manager;
}

} // namespace korvane

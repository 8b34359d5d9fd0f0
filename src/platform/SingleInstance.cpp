#include "platform/SingleInstance.h"

#include "platform/PrivateFiles.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

// The user id of the process at the other end of a connected local socket; -1 when unknown.
long PeerUserId(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return long(credentials.uid);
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
    socketPath_ = folder_ + "/" + std::to_string(getpid()) + ".sock";
    QLocalServer::removeServer(QString::fromStdString(socketPath_)); // a dead process's with this id
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(QString::fromStdString(socketPath_))) {
        delete server_;
        server_ = nullptr;
        socketPath_.clear();
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

TSingleInstanceManager::~TSingleInstanceManager() {
    Release();
    if (server_)
        server_->close(); // removes the socket file
}

bool TSingleInstanceManager::FolderSafe() const {
    struct stat info {};
    return lstat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

void TSingleInstanceManager::Release() {
    if (lockFd_ >= 0)
        close(lockFd_);
    lockFd_ = -1;
}

bool TSingleInstanceManager::Check(const std::string& login, const std::string& address) {
    owner_ = false;
    Release();
    if (!server_ || !FolderSafe())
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
    const QDeadlineTimer deadline(PeerTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(packet.data(), qint64(packet.size()));
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    while (socket.bytesAvailable() < qint64(ReplySize) && !deadline.hasExpired())
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    if (socket.bytesAvailable() < qint64(ReplySize))
        return false;
    const QByteArray reply = socket.read(ReplySize);
    return GetLength(reply.toStdString(), 0) == 1;
}

void TSingleInstanceManager::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (PeerUserId(socket->socketDescriptor()) != long(getuid())) {
            socket->abort(); // another user learns nothing of this login
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
        if (socket->bytesAvailable() > 0)
            Answer(socket);
    }
}

void TSingleInstanceManager::Answer(QLocalSocket* socket) {
    if (socket->property("answered").toBool())
        return;
    if (socket->bytesAvailable() > qint64(MaxSingleInstancePacket)) {
        socket->abort();
        return;
    }
    const std::string buffered = socket->peek(qint64(MaxSingleInstancePacket)).toStdString();
    const auto packet = ParseSingleInstancePacket(buffered);
    if (!packet) {
        // Wait for the rest unless the lengths already say it cannot become a packet.
        size_t expected = 8;
        if (buffered.size() >= 4)
            expected += GetLength(buffered, 0);
        if (expected <= MaxSingleInstancePacket && buffered.size() >= expected)
            expected += GetLength(buffered, expected - 4);
        if (expected > MaxSingleInstancePacket || buffered.size() >= expected)
            socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    const bool same =
        owner_ && currentLogin_ && packet->first == currentLogin_() && packet->second == serverAddress_;
    if (same && bringForward_)
        bringForward_();
    std::string reply;
    PutLength(reply, same ? 1 : 0);
    socket->write(reply.data(), qint64(reply.size()));
    socket->flush();
    socket->disconnectFromServer();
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

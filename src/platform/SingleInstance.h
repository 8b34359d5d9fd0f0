#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace korvane {

// The handshake packet: a 32-bit little-endian length and that many bytes of the login, then a
// second length and the server address. Empty when it would exceed MaxSingleInstancePacket.
inline constexpr size_t MaxSingleInstancePacket = 1024;
std::string BuildSingleInstancePacket(const std::string& login, const std::string& address);
// The login and address of a whole packet; nothing for a short, long or inconsistent one.
std::optional<std::pair<std::string, std::string>> ParseSingleInstancePacket(const std::string& packet);

// The folder the running instances of this user meet in: "$XDG_RUNTIME_DIR/korvane", else
// "/tmp/korvane-<uid>".
std::string SingleInstanceFolder();

// One login per server and running program: before a login the instance asks the others, and one
// already logged in with the same login on the same server brings itself forward and this one
// gives way. The instances share a lock file in a folder of this user's alone (mode 0700): an
// owner holds it shared; a check that can take it exclusively knows no owner runs. Each instance
// listens on its own local socket there and answers a peer of the same user id only (its answer
// tells the login and server in use). Main thread; the owner answers from the event loop.
class TSingleInstanceManager : public QObject {
public:
    // `currentLogin` gives the login this instance uses now; `bringForward` raises its window.
    TSingleInstanceManager(std::string folder, std::function<std::string()> currentLogin,
                           std::function<void()> bringForward);
    ~TSingleInstanceManager() override;

    // True when the login may go on: this instance becomes the owner for the login and address,
    // or no other instance could be asked (folder unsafe, lock file unusable, packet too long).
    // False when another instance holds them and has come forward. Each peer that does not answer
    // costs at most 200 ms.
    bool Check(const std::string& login, const std::string& address);
    bool Owner() const { return owner_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    bool FolderSafe() const;
    void Release();
    // Asks one peer; true when it holds the login and server.
    bool AskPeer(const std::string& path, const std::string& packet) const;
    void Accept();
    // Reads what a peer sent; answers once its packet is whole, drops it when it cannot become one.
    void Read(int fd);
    void Drop(int fd);

    // One asking peer: what it has sent so far, and the notifier of its socket.
    struct TPeer {
        std::string Received;
        std::unique_ptr<QSocketNotifier> Readable;
    };

    std::string folder_;
    std::string socketPath_;
    std::function<std::string()> currentLogin_;
    std::function<void()> bringForward_;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::map<int, TPeer> peers_;
    int lockFd_ = -1;
    bool owner_ = false;
    std::string serverAddress_;
};

} // namespace korvane

namespace korvane {

// The program's manager, set by start-up (null before and after, and in tests that make none).
TSingleInstanceManager* SingleInstanceManager();
void SetSingleInstanceManager(TSingleInstanceManager* manager);

} // namespace korvane

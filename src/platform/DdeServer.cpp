#include "platform/DdeServer.h"

#include "platform/LocalSocket.h"
#include "platform/PrivateFiles.h"

#include <QSocketNotifier>

#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

constexpr size_t MaxWaitingOutput = 1 << 20;

// True when a process accepts connections on the socket file.
bool Answers(const sockaddr_un& address) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

} // namespace

std::string TDdeServer::SocketPathFor(const std::string& folder, const std::string& service) {
    return folder + "/" + service + ".dde";
}

TDdeServer::TDdeServer(std::string folder, std::string service, IDdeTransactions& transactions)
    : folder_(std::move(folder)), service_(std::move(service)), transactions_(transactions) {}

TDdeServer::~TDdeServer() {
    for (auto& [fd, conversation] : conversations_) {
        conversation.Readable.reset();
        conversation.Writable.reset();
        close(fd);
    }
    listening_.reset();
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
}

TDdeServer::ListenResult TDdeServer::Listen() {
    if (listenFd_ >= 0)
        return ListenResult::Listening;
    if (!CreatePrivateFolder(folder_) || !FolderOfThisUserOnly(folder_))
        return ListenResult::Failed;
    const std::string path = SocketPathFor(folder_, service_);
    sockaddr_un address;
    if (!LocalAddress(path, address))
        return ListenResult::Failed;
    if (Answers(address))
        return ListenResult::AlreadyServed;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ListenResult::Failed;
    unlink(path.c_str()); // left by a process that ended without removing it
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return ListenResult::Failed;
    }
    listenFd_ = fd;
    socketPath_ = path;
    listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
    return ListenResult::Listening;
}

void TDdeServer::Accept() {
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (PeerUserId(fd) != long(getuid())) {
            close(fd);
            if (OnDropped)
                OnDropped("a client of another user was refused");
            continue;
        }
        TConversation& conversation = conversations_[fd];
        conversation.Readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(conversation.Readable.get(), &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        conversation.Writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        conversation.Writable->setEnabled(false);
        connect(conversation.Writable.get(), &QSocketNotifier::activated, this, [this, fd] { Flush(fd); });
    }
}

void TDdeServer::Read(int fd) {
    auto it = conversations_.find(fd);
    if (it == conversations_.end())
        return;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        Drop(fd, {}); // the client ended its conversation
        return;
    }
    it->second.Input.Append(buffer, static_cast<size_t>(n));
    while (const std::optional<std::string> line = it->second.Input.Next()) {
        const std::optional<TDdeMessage> message = ParseDdeLine(*line);
        if (!message) {
            Send(fd, it->second, DdeLine("NACK"));
        } else {
            Handle(fd, it->second, *message);
        }
        it = conversations_.find(fd);
        if (it == conversations_.end())
            return;
    }
    if (it->second.Input.Broken())
        Drop(fd, "a client sent a line longer than " + std::to_string(MaxDdeLine) + " bytes");
}

void TDdeServer::Handle(int fd, TConversation& conversation, const TDdeMessage& message) {
    const std::string& verb = message.Verb;
    const auto& f = message.Fields;
    if (verb == "CONNECT") {
        if (conversation.Topic) {
            Send(fd, conversation, DdeLine("NACK"));
            return;
        }
        conversation.Topic = transactions_.Connect(f[0], f[1]);
        Send(fd, conversation, DdeLine(conversation.Topic ? "ACK" : "NACK"));
        return;
    }
    if (!conversation.Topic) {
        Send(fd, conversation, DdeLine("NACK")); // no conversation established
        return;
    }
    if (verb == "ADVSTART") {
        const std::optional<std::string> item = transactions_.AdviseStart(*conversation.Topic, f[0], f[1]);
        if (item)
            conversation.Advised.insert(*item);
        Send(fd, conversation, DdeLine(item ? "ACK" : "NACK"));
    } else if (verb == "ADVSTOP") {
        bool stopped = false;
        for (auto it = conversation.Advised.begin(); it != conversation.Advised.end();)
            if (strcasecmp(it->c_str(), f[0].c_str()) == 0) {
                it = conversation.Advised.erase(it);
                stopped = true;
            } else {
                ++it;
            }
        Send(fd, conversation, DdeLine(stopped ? "ACK" : "NACK"));
    } else if (verb == "REQUEST") {
        const std::optional<std::string> text = transactions_.Request(*conversation.Topic, f[0], f[1]);
        Send(fd, conversation, text ? DdeLine("DATA", {*text}) : DdeLine("NACK"));
    } else if (verb == "POKE" || verb == "EXECUTE") {
        Send(fd, conversation, DdeLine("NOTPROCESSED"));
    } else {
        Send(fd, conversation, DdeLine("NACK"));
    }
}

void TDdeServer::PostAdvise(const std::string& topic, const std::string& item) {
    std::optional<std::string> text;
    std::vector<int> receivers;
    for (auto& [fd, conversation] : conversations_)
        if (conversation.Topic == topic && conversation.Advised.count(item))
            receivers.push_back(fd);
    if (receivers.empty())
        return;
    text = transactions_.Request(topic, item, "CF_TEXT");
    if (!text)
        return;
    const std::string line = DdeLine("ADVDATA", {item, *text});
    for (const int fd : receivers) {
        const auto it = conversations_.find(fd);
        if (it != conversations_.end())
            Send(fd, it->second, line);
    }
}

void TDdeServer::Send(int fd, TConversation& conversation, const std::string& line) {
    conversation.Output += line;
    Flush(fd);
}

void TDdeServer::Flush(int fd) {
    const auto it = conversations_.find(fd);
    if (it == conversations_.end())
        return;
    std::string& output = it->second.Output;
    while (!output.empty()) {
        const ssize_t n = send(fd, output.data(), output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0) {
            Drop(fd, std::string("sending to a client failed: ") + std::strerror(errno));
            return;
        }
        output.erase(0, static_cast<size_t>(n));
    }
    if (output.size() > MaxWaitingOutput) {
        Drop(fd, "a client stopped reading its advises");
        return;
    }
    it->second.Writable->setEnabled(!output.empty());
}

void TDdeServer::Drop(int fd, const std::string& why) {
    const auto it = conversations_.find(fd);
    if (it == conversations_.end())
        return;
    // May run inside a notifier's own signal.
    RetireNotifier(std::move(it->second.Readable));
    RetireNotifier(std::move(it->second.Writable));
    conversations_.erase(it);
    close(fd);
    if (!why.empty() && OnDropped)
        OnDropped(why);
}

} // namespace korvane

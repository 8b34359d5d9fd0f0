#pragma once
#include "platform/DdeProtocol.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QSocketNotifier;

namespace korvane {

// The decisions of a quote server, asked by TDdeServer on its own thread. Names come as the
// client spelled them; an accepted name is answered with the registered spelling, which the
// conversation keeps.
class IDdeTransactions {
public:
    virtual ~IDdeTransactions() = default;
    // The registered topic for a conversation; nothing refuses the connection.
    virtual std::optional<std::string> Connect(const std::string& service, const std::string& topic) = 0;
    // The registered item whose advise loop starts; nothing refuses it.
    virtual std::optional<std::string> AdviseStart(const std::string& topic, const std::string& item,
                                                   const std::string& format) = 0;
    // The current text of a registered item; nothing when the topic or item is not registered.
    virtual std::optional<std::string> Request(const std::string& topic, const std::string& item,
                                               const std::string& format) = 0;
};

// A quote server on a local socket "<folder>/<service>.dde", with DDE's model: one conversation
// per connection on one topic, requests, advise loops, pokes and commands (never processed).
// The folder is made private to the user (mode 0700) and only peers of the same user id are
// served. A client that sends a broken stream, or stops reading while 1 MiB of advises waits
// for it, is dropped and reported through OnDropped; the server goes on. Lives and is called on
// one thread with a Qt event loop.
class TDdeServer : public QObject {
public:
    enum class ListenResult { Listening, AlreadyServed, Failed };

    TDdeServer(std::string folder, std::string service, IDdeTransactions& transactions);
    ~TDdeServer() override;

    // AlreadyServed when another process answers on the name (its socket stays untouched).
    ListenResult Listen();
    // Sends the item's current text to every conversation on the topic whose advise loop holds it.
    void PostAdvise(const std::string& topic, const std::string& item);
    int ConversationCount() const { return static_cast<int>(conversations_.size()); }
    const std::string& SocketPath() const { return socketPath_; }

    // Why a client was dropped.
    std::function<void(const std::string&)> OnDropped;

    static std::string SocketPathFor(const std::string& folder, const std::string& service);

private:
    struct TConversation {
        TDdeLineBuffer Input;
        std::string Output;
        std::optional<std::string> Topic;
        std::set<std::string> Advised;
        std::unique_ptr<QSocketNotifier> Readable;
        std::unique_ptr<QSocketNotifier> Writable;
    };

    void Accept();
    void Read(int fd);
    void Handle(int fd, TConversation& conversation, const TDdeMessage& message);
    void Send(int fd, TConversation& conversation, const std::string& line);
    void Flush(int fd);
    void Drop(int fd, const std::string& why);

    std::string folder_;
    std::string service_;
    std::string socketPath_;
    IDdeTransactions& transactions_;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::map<int, TConversation> conversations_;
};

} // namespace korvane

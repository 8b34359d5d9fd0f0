#include "platform/DdeClient.h"

#include "platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace korvane {

TDdeClient::~TDdeClient() {
    Disconnect();
}

void TDdeClient::Disconnect() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    input_ = TDdeLineBuffer();
    advises_.clear();
}

bool TDdeClient::Connect(const std::string& socketPath, const std::string& service, const std::string& topic) {
    Disconnect();
    sockaddr_un address;
    if (!LocalAddress(socketPath, address))
        return false;
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Disconnect();
        return false;
    }
    const auto answer = Call(DdeLine("CONNECT", {service, topic}));
    if (!answer || answer->Verb != "ACK") {
        Disconnect();
        return false;
    }
    return true;
}

bool TDdeClient::AdviseStart(const std::string& item, const std::string& format) {
    const auto answer = Call(DdeLine("ADVSTART", {item, format}));
    return answer && answer->Verb == "ACK";
}

bool TDdeClient::AdviseStop(const std::string& item) {
    const auto answer = Call(DdeLine("ADVSTOP", {item}));
    return answer && answer->Verb == "ACK";
}

std::optional<std::string> TDdeClient::Request(const std::string& item, const std::string& format) {
    const auto answer = Call(DdeLine("REQUEST", {item, format}));
    if (!answer || answer->Verb != "DATA")
        return std::nullopt;
    return answer->Fields[0];
}

bool TDdeClient::Poke(const std::string& item, const std::string& data) {
    const auto answer = Call(DdeLine("POKE", {item, "CF_TEXT", data}));
    return answer && answer->Verb == "ACK";
}

bool TDdeClient::Execute(const std::string& command) {
    const auto answer = Call(DdeLine("EXECUTE", {command}));
    return answer && answer->Verb == "ACK";
}

std::optional<std::pair<std::string, std::string>> TDdeClient::WaitAdvise(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (advises_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Receive(int(left.count())).has_value())
            break;
    }
    if (advises_.empty())
        return std::nullopt;
    auto advise = std::move(advises_.front());
    advises_.pop_front();
    return advise;
}

std::optional<TDdeMessage> TDdeClient::Call(const std::string& line) {
    if (fd_ < 0)
        return std::nullopt;
    for (size_t sent = 0; sent < line.size();) {
        const ssize_t n = send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return std::nullopt;
        sent += size_t(n);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const std::optional<TDdeMessage> message = Receive(int(left.count()));
        if (!message)
            return std::nullopt;
        if (message->Verb != "ADVDATA")
            return message;
    }
}

// The next message; advises are also queued for WaitAdvise.
std::optional<TDdeMessage> TDdeClient::Receive(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const std::optional<std::string> line = input_.Next()) {
            std::optional<TDdeMessage> message = ParseDdeLine(*line);
            if (message && message->Verb == "ADVDATA")
                advises_.emplace_back(message->Fields[0], message->Fields[1]);
            if (message)
                return message;
            continue;
        }
        if (fd_ < 0 || input_.Broken())
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return std::nullopt;
        input_.Append(buffer, size_t(n));
    }
}

} // namespace korvane

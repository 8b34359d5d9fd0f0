#pragma once
#include "platform/DdeProtocol.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace korvane {

// A small blocking client of the quote server (TDdeServer): one conversation on one topic.
// Every call waits at most its time-out for the answer; advises that arrive meanwhile are kept
// for WaitAdvise. One thread.
class TDdeClient {
public:
    explicit TDdeClient(int timeoutMs = 2000) : timeoutMs_(timeoutMs) {}
    ~TDdeClient();
    TDdeClient(const TDdeClient&) = delete;
    TDdeClient& operator=(const TDdeClient&) = delete;

    // False when no server answers there or it refuses the topic.
    bool Connect(const std::string& socketPath, const std::string& service, const std::string& topic);
    bool AdviseStart(const std::string& item, const std::string& format = "CF_TEXT");
    bool AdviseStop(const std::string& item);
    std::optional<std::string> Request(const std::string& item, const std::string& format = "CF_TEXT");
    // True when the server processed it.
    bool Poke(const std::string& item, const std::string& data);
    bool Execute(const std::string& command);
    // The next advised (item, text) within the time-out.
    std::optional<std::pair<std::string, std::string>> WaitAdvise(int timeoutMs);
    void Disconnect();

private:
    std::optional<TDdeMessage> Call(const std::string& line);
    std::optional<TDdeMessage> Receive(int timeoutMs);

    int timeoutMs_;
    int fd_ = -1;
    TDdeLineBuffer input_;
    std::deque<std::pair<std::string, std::string>> advises_;
};

} // namespace korvane

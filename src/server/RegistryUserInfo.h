#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace korvane {

struct TRequestID {
    std::string Text; // login + "@" + counter
    int32_t Number = 0;
};

// Per-login request and session counters kept in the registry under
// "Software\Morvex\Korvane\Users\<login>" ("CommandCount", "SessionCount"). One global
// instance for the logged-in user (set by the session whenever the login name is set);
// NextRequestId may be called from any request thread.
class TRegistryUserInfo {
public:
    // Opens or creates the login's key and counts one more session.
    explicit TRegistryUserInfo(const std::string& login);

    int32_t NextCommand();
    TRequestID NextRequestId();

    const std::string& Login() const { return login_; }
    int32_t CommandCount() const;
    int32_t SessionCount() const;

private:
    std::string KeyPath() const;
    int32_t NextCommandLocked();

    std::string login_;
    int32_t commands_ = 0;
    int32_t sessions_ = 0;
    mutable std::mutex lock_;
};

// The global instance; none until the first login name is set.
std::shared_ptr<TRegistryUserInfo> CurrentUserInfo();
void SetCurrentUserInfo(std::shared_ptr<TRegistryUserInfo> info);

} // namespace korvane

/*
 * Keeps per-login command and session counters in the registry, plus one process-wide current
 * instance. The constructor reads both counters from the login's key, or creates the key with
 * zeros. It then advances the session count and stores it. NextCommand and NextRequestId advance
 * the command count under the instance lock and write it back when the key opens. The global
 * instance sits behind its own lock, apart from each instance's lock.
 */
#include "server/RegistryUserInfo.h"

#include "core/DetailedLog.h"
#include "platform/Registry.h"

namespace korvane {

namespace {

// Counting up from 2147483645 gives 2147483646 and then 1; value + 1 is only taken below this
// bound, so it cannot overflow int32_t.
constexpr int32_t CounterWrap = 2147483646;

int32_t Advance(int32_t value) {
    return value >= CounterWrap ? 1 : value + 1;
}

std::mutex& GlobalLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<TRegistryUserInfo>& Global() {
    static std::shared_ptr<TRegistryUserInfo> info;
    return info;
}

const std::string UsersKey = std::string("\\") + KorvaneRegistryRoot + "\\Users";

} // namespace

TRegistryUserInfo::TRegistryUserInfo(const std::string& login) : login_(login) {
    TRegistry reg;
    reg.OpenKey(UsersKey, true);
    if (reg.KeyExists(KeyPath())) {
        reg.OpenKey(KeyPath(), false);
        try {
            commands_ = reg.ReadInteger("CommandCount");
            sessions_ = reg.ReadInteger("SessionCount");
        } catch (const std::exception& e) {
            LogFailure("reading the request counters of " + login, e); // they start again
        }
    } else {
        reg.OpenKey(KeyPath(), true);
        reg.WriteInteger("CommandCount", 0);
        reg.WriteInteger("SessionCount", 0);
    }
    // Runs whether the key was read, created or the read threw, so each construction counts one
    // more session.
    sessions_ = Advance(sessions_);
    reg.WriteInteger("SessionCount", sessions_);
}

std::string TRegistryUserInfo::KeyPath() const {
    // A "\" in a login would reach another key.
    std::string name = login_;
    for (auto& c : name)
        if (c == '\\')
            c = '_';
    return UsersKey + "\\" + name;
}

int32_t TRegistryUserInfo::NextCommandLocked() {
    commands_ = Advance(commands_);
    TRegistry reg;
    // When the key cannot be opened, the count still advances in memory but the registry keeps its
    // old value.
    if (reg.OpenKey(KeyPath(), false))
        reg.WriteInteger("CommandCount", commands_);
    return commands_;
}

int32_t TRegistryUserInfo::NextCommand() {
    std::lock_guard g(lock_);
    return NextCommandLocked();
}

TRequestID TRegistryUserInfo::NextRequestId() {
    std::lock_guard g(lock_);
    const int32_t n = NextCommandLocked();
    // A count of 17 for login "trader" gives the text "trader@17" and the number 17.
    return {login_ + "@" + std::to_string(n), n};
}

int32_t TRegistryUserInfo::CommandCount() const {
    std::lock_guard g(lock_);
    return commands_;
}

int32_t TRegistryUserInfo::SessionCount() const {
    std::lock_guard g(lock_);
    return sessions_;
}

std::shared_ptr<TRegistryUserInfo> CurrentUserInfo() {
    std::lock_guard g(GlobalLock());
    return Global();
}

void SetCurrentUserInfo(std::shared_ptr<TRegistryUserInfo> info) {
    std::lock_guard g(GlobalLock());
    Global() = std::move(info);
}

} // namespace korvane

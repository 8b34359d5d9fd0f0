#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

class TTradingSession;
class TserverDescriptor;

// Version-check outcomes as the login form tells them apart.
enum class VersionOutcome : int8_t {
    Ok = 2,
    Failed = 0,
    OldVersionRefused = -3, // the older version request got no usable answer
    NotReady = -2,
};

// The version check: fetches the service-definition document (falling back to its cache file,
// then to the older version document and its cache file), which configures every end point.
// Keeps the documents it fetched in cache files per server and login. One global instance.
class TVersionCheckContainer {
public:
    // Runs in the version-check thread.
    VersionOutcome Check(TTradingSession& session, const std::string& login, const TserverDescriptor& server);
    // After a successful loading: the fetched documents into their cache files, unless they
    // were read from there.
    void SaveDocumentsToCache(const TTradingSession& session) const;

    bool FromCache() const { return fromCache_; }
    VersionOutcome Outcome() const { return outcome_; }
    const std::string& InterfaceCacheFile() const { return interfaceCacheFile_; }
    const std::string& VersionCacheFile() const { return versionCacheFile_; }
    void Reset();

private:
    // The cache loaders refuse to run once a check has succeeded or been refused.
    bool CacheAllowed() const;

    std::atomic<bool> fromCache_ = false;
    std::atomic<bool> ready_ = false;
    std::atomic<VersionOutcome> outcome_ = VersionOutcome::Failed;
    std::string versionCacheFile_;
    std::string interfaceCacheFile_;
};

TVersionCheckContainer& VersionCheckContainer();

// Runs the login's steps one at a time, each in a thread of its own, and hands each outcome to
// its callback on the main thread. An abandoned step finishes unseen; every thread is joined
// when the runner goes (so nothing runs against freed objects at shut-down).
class TLoginStepRunner {
public:
    TLoginStepRunner() = default;
    ~TLoginStepRunner();
    TLoginStepRunner(const TLoginStepRunner&) = delete;
    TLoginStepRunner& operator=(const TLoginStepRunner&) = delete;

    void Start(std::function<int()> work, std::function<void(int)> done);
    // The running step's outcome is ignored from now on.
    void Abandon();
    bool Running() const { return running_ && !running_->load(); }

private:
    std::vector<std::thread> threads_;
    std::shared_ptr<std::atomic<bool>> abandoned_;
    std::shared_ptr<std::atomic<bool>> running_; // true once the step has reported
};

// The three steps' work, run in their threads.
int RunLoginStep(TTradingSession& session);
// Snapshot, then the open candles; 1 when the snapshot loaded, else 0.
int RunLoadingStep(TTradingSession& session);

} // namespace korvane

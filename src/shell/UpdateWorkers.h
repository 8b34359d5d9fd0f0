#pragma once
#include "server/SessionCommands.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

class THttpClient;

// A slow step of the self-update on its own thread. Progress and the completion go to the main
// thread through the main-thread queue, by the callbacks the owner gives: the owner makes them
// safe to run after it is gone. Owned by the update procedure and joined when freed; Cancel is
// called on the main thread.
class TProgressThread {
public:
    struct Progress {
        std::function<void(int maximum)> Maximum;
        std::function<void(int position)> Position;
    };

    virtual ~TProgressThread();
    TProgressThread(const TProgressThread&) = delete;
    TProgressThread& operator=(const TProgressThread&) = delete;

    // Asks the work to stop; it does not report after a cancel unless its class says so.
    virtual void Cancel() { terminated_ = true; }

protected:
    explicit TProgressThread(Progress progress) : progress_(std::move(progress)) {}
    // Starts Execute on the thread; the last step of a subclass's constructor.
    void Start();
    // Waits for the thread; the first step of a subclass's destructor.
    void Join();
    virtual void Execute() = 0;
    bool Terminated() const { return terminated_; }
    void ReportMaximum(int maximum);
    void ReportPosition(int position);

private:
    Progress progress_;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

// Asks the servers in order until one answers (or a cancel), then reports the last result and
// the index of the server it came from, also after a cancel.
class TTraderVersionThread : public TProgressThread {
public:
    using Check = std::function<TTraderVersionCheckResult(const std::string& url, int timeoutSeconds)>;
    using Done = std::function<void(int serverIndex, TTraderVersionCheckResult result)>;
    TTraderVersionThread(std::vector<std::string> servers, int timeoutSeconds, Check check, Done done);
    ~TTraderVersionThread() override;

private:
    void Execute() override;
    std::vector<std::string> servers_;
    int timeoutSeconds_;
    Check check_;
    Done done_;
};

// How a download ended; the numbers are the ones the update form was built around.
enum class DownloadOutcome : uint8_t { Done = 0, Failed = 1, HttpStatus = 2, Timeout = 3 };

// Fetches the setup into `file` (deleted first) and its detached signature, from `url` + ".sig",
// into `file` + ".sig". The "Content-Length" header of the setup sets the maximum, received
// bytes the position. Every failure is reported; nothing is reported after a cancel.
class TDownloadThread : public TProgressThread {
public:
    using Done = std::function<void(DownloadOutcome outcome)>;
    TDownloadThread(std::string url, std::string file, int timeoutSeconds, Progress progress, Done done);
    ~TDownloadThread() override;
    void Cancel() override;

private:
    void Execute() override;
    void Fetch(THttpClient& client, const std::string& url, const std::string& file);
    std::string url_, file_;
    int timeoutSeconds_;
    Done done_;
    std::mutex clientLock_;
    THttpClient* client_ = nullptr; // while a transfer may run
};

// Zips the program folder (without "DetailedLogs", "HistoryCache" and "Backup") into `zipFile`,
// reporting percentages. Reports true when the archive was written; nothing after a cancel.
class TZipThread : public TProgressThread {
public:
    using Done = std::function<void(bool written)>;
    TZipThread(std::string folder, std::string zipFile, Progress progress, Done done);
    ~TZipThread() override;

private:
    void Execute() override;
    std::string folder_, zipFile_;
    Done done_;
};

} // namespace korvane

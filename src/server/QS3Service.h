#pragma once
#include "server/RequestStatistics.h"
#include "server/Services.h"
#include "server/SessionStatistics.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace korvane {

class TRegistryUserInfo;

// Rewrites the statistics file of one session, one pass each time it is resumed (lower priority
// thread, suspended between passes). Any failure in a pass is ignored.
class TQS3LogUpdater {
public:
    using BuildFn = std::function<void(pugi::xml_document&)>;
    TQS3LogUpdater(std::string fileName, BuildFn build, std::function<void()> written);
    ~TQS3LogUpdater();

    void StartThread();
    void Resume();
    // Ends the thread after the pass that runs, if any, and waits for it.
    void End();
    // One pass in the calling thread.
    void RunPass();

private:
    void ThreadBody();

    std::string FileName;
    BuildFn Build;
    std::function<void()> Written;
    std::thread Thread;
    std::mutex Lock;
    std::condition_variable Wake;
    bool Pending = false;
    bool Ending = false;
};

// The session statistics service "production.qs3": counts every request attempt per server method,
// the reconnects of the trading and messaging services and order execution times, keeps them in a
// file per session in the users folder and uploads (then deletes) the files of this login's earlier
// sessions at the next login. Main thread, except RecordAttempt, which request threads call.
class TQS3Service : public TCallBackService, public IRequestStatistics {
public:
    explicit TQS3Service(std::shared_ptr<TProxyServer> proxy);
    ~TQS3Service() override;

    void SetEnabled(bool on) { Enabled = on; }
    bool IsEnabled() const { return Enabled; }
    void SetServices(TService* trading, TService* messaging);

    // A new statistics session for the login of the record (called whenever the user name is set).
    void StartSession(const TRegistryUserInfo& user);
    void RecordAttempt(TService* service, const TKOCommandResult& result) override;
    // Uploads (when enabled) and deletes this login's older statistics files in a thread of its own.
    void SendOldFiles();
    // Writes the file a last time and ends the statistics session.
    void Stop() override;

    void NoteSessionStart();
    void NoteSessionEnd();
    void NoteOrderSent(const TKOCommandResult& createOrderReply);
    void NoteOrderAnswered(const std::string& orderId, TDateTime batchTime);
    void CountTradingReconnect(int kind);
    void CountMessagingReconnect(int kind);

    const std::string& FileName() const { return File; }
    std::shared_ptr<TSessionStatistics> Statistics() const;
    // Pause between two uploads (1000 ms; tests shorten it).
    void SetUploadPauseMs(int ms) { UploadPauseMs = ms; }

private:
    void Build(pugi::xml_document& doc) const;

    std::atomic<bool> Enabled{true};
    TService* Trading = nullptr;
    TService* Messaging = nullptr;
    std::string LoginName;
    int32_t SessionNumber = 0;
    std::string File;
    std::unique_ptr<TQS3LogUpdater> Writer;
    std::atomic<bool> WriterIdle{true};
    mutable std::mutex StatisticsLock;
    std::shared_ptr<TSessionStatistics> Current;
    int UploadPauseMs = 1000;
};

// This login's statistics files in the users folder other than `currentFile`, in directory order.
// Only names made of the login (made safe) + "." + a session number count.
std::vector<std::string> OldStatisticsFiles(const std::string& login, const std::string& currentFile);

} // namespace korvane

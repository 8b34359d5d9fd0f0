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

    std::string fileName_;
    BuildFn build_;
    std::function<void()> written_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool ending_ = false;
};

// The session statistics service "production.qs3": counts every request attempt per server method,
// the reconnects of the trading and messaging services and order execution times, keeps them in a
// file per session in the users folder and uploads (then deletes) the files of this login's earlier
// sessions at the next login. Main thread, except RecordAttempt, which request threads call.
class TQS3Service : public TCallBackService, public IRequestStatistics {
public:
    explicit TQS3Service(std::shared_ptr<TProxyServer> proxy);
    ~TQS3Service() override;

    void SetEnabled(bool on) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }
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
    void CountTradingReconnect(int kind) override;
    void CountMessagingReconnect(int kind) override;

    const std::string& FileName() const { return file_; }
    std::shared_ptr<TSessionStatistics> Statistics() const;
    // Pause between two uploads (1000 ms; tests shorten it).
    void SetUploadPauseMs(int ms) { uploadPauseMs_ = ms; }

private:
    void Build(pugi::xml_document& doc) const;

    std::atomic<bool> enabled_{true};
    TService* trading_ = nullptr;
    TService* messaging_ = nullptr;
    std::string loginName_;
    int32_t sessionNumber_ = 0;
    std::string file_;
    std::unique_ptr<TQS3LogUpdater> writer_;
    std::atomic<bool> writerIdle_{true};
    mutable std::mutex statisticsLock_;
    std::shared_ptr<TSessionStatistics> current_;
    int uploadPauseMs_ = 1000;
};

// This login's statistics files in the users folder other than `currentFile`, in directory order.
// Only names made of the login (made safe) + "." + a session number count.
std::vector<std::string> OldStatisticsFiles(const std::string& login, const std::string& currentFile);

} // namespace korvane

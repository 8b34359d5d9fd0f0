#pragma once
#include "shell/UpdatePaths.h"
#include "shell/UpdateWorkers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace korvane {

// How the self-update ends: start-up goes on to the login, or the program ends.
enum class UpdateEnd { Continue, Terminate };

// What the self-update shows and asks; the update form implements it. Main thread.
class IUpdateView {
public:
    virtual ~IUpdateView() = default;
    virtual void ClearLines() = 0;
    virtual void AddLine(const std::string& text) = 0;
    virtual void SetProgressMax(int value) = 0;
    virtual void SetProgressPosition(int value) = 0;
    // A question; the index of the pressed button, 0 for the first.
    virtual int Ask(const std::string& caption, const std::string& message,
                    const std::vector<std::string>& buttons) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // Called once, when the procedure is over.
    virtual void Finish(UpdateEnd end) = 0;
};

// Where the self-update looks and what it calls out to; the defaults are the program's own.
struct TUpdateEnvironment {
    std::string ProgramFolder;                // empty: the program folder
    std::string TempRoot;                     // empty: the system's temporary folder
    std::string DefaultHost;                  // of the update server when "RUDozure.ini" names none
    std::string SetupPublicKey;               // PEM; empty: no setup verifies
    TTraderVersionThread::Check CheckVersion; // unset: the trading session's version check
    std::function<bool(const std::string& program)> StartProgram; // unset: started detached
    uint32_t Seed = 0;                                            // of the server shuffle; 0: from the clock
};

// The self-update: asks the update servers about this build, and on the user's word downloads
// the setup with its signature, backs the program folder up, checks the signature and starts
// the setup. Every step reports to the view; the slow ones run in one worker at a time, whose
// reports arrive through the main-thread queue. A worker that is cancelled is forgotten: what it
// reports later is dropped. Main thread.
class TUpdateProcedure {
public:
    TUpdateProcedure(IUpdateView& view, TUpdateEnvironment environment);
    ~TUpdateProcedure();
    TUpdateProcedure(const TUpdateProcedure&) = delete;
    TUpdateProcedure& operator=(const TUpdateProcedure&) = delete;

    // Clears the view, reads and orders the servers and starts the version check.
    void Start();
    // The user's Cancel: stops the worker and asks Retry (the current stage again) or Abort.
    void Cancel();

    enum class Stage : uint8_t { VersionCheck = 0, Download = 1, Backup = 2 };
    Stage CurrentStage() const { return stage_; }
    const TUpdateInfo& Info() const { return info_; }
    const std::vector<std::string>& Servers() const { return servers_; }
    bool WorkerRunning() const { return worker_ != nullptr; }

private:
    void ReadServers();
    void StartVersionCheck();
    void VersionCheckDone(int serverIndex, const TTraderVersionCheckResult& result);
    void StartDownload();
    void DownloadDone(DownloadOutcome outcome);
    void StartBackup();
    void BackupDone(bool written);
    bool PreparePaths();
    void StartSetup();
    void Abort();
    void Finish(UpdateEnd end);
    void Run(std::unique_ptr<TProgressThread> worker);
    void ForgetWorker();
    TProgressThread::Progress ProgressReports();
    // Wraps a report so that it runs only while this procedure lives and its worker is current.
    template <typename... Args, typename Report> std::function<void(Args...)> Guard(Report report);

    IUpdateView& view_;
    TUpdateEnvironment environment_;
    TUpdateInfo info_;
    std::vector<std::string> servers_;
    Stage stage_ = Stage::VersionCheck;
    std::mt19937 random_;
    std::unique_ptr<TProgressThread> worker_;
    std::vector<std::unique_ptr<TProgressThread>> retired_; // cancelled, joined when freed
    uint64_t generation_ = 0;
    std::shared_ptr<TUpdateProcedure*> alive_;
    bool finished_ = false;
};

// The update servers of the program folder's "RUDozure.ini" with the build's default host.
std::vector<std::string> ProgramUpdateServers();

// Sets the program going on its own, apart from this process; false when it could not start.
bool StartDetachedProgram(const std::string& program);

} // namespace korvane

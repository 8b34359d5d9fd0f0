#include "shell/UpdateProcedure.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/VarParser.h"
#include "server/TradingSession.h"
#include "shell/SetupSignature.h"
#include "shell/UpdateBuildSettings.h"
#include "shell/UpdateServers.h"

#include <QProcess>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace korvane {

namespace {

constexpr int VersionTimeoutSeconds = 10;
constexpr int DownloadTimeoutSeconds = 60;
constexpr const char* SetupStartError = "Error execute KorvaneSetup.exe";

std::string T(int id, const char* text) {
    return TranslateById(id, text);
}

std::string RetryText() {
    return T(80047, "Retry");
}
std::string AbortText() {
    return T(80055, "Abort");
}

} // namespace

std::vector<std::string> ProgramUpdateServers() {
    return ReadUpdateServers(ProgramFolder() + "RUDozure.ini", DefaultUpdateHost);
}

bool StartDetachedProgram(const std::string& program) {
    chmod(program.c_str(), 0700);
    return QProcess::startDetached(QString::fromStdString(program), {});
}

TUpdateProcedure::TUpdateProcedure(IUpdateView& view, TUpdateEnvironment environment)
    : view_(view), environment_(std::move(environment)), alive_(std::make_shared<TUpdateProcedure*>(this)) {
    if (environment_.ProgramFolder.empty())
        environment_.ProgramFolder = ProgramFolder();
    if (!environment_.CheckVersion)
        environment_.CheckVersion = [](const std::string& url, int timeout) {
            TTradingSession* session = TradingSession();
            return session ? session->CheckTraderVersion(url, timeout) : TTraderVersionCheckResult{};
        };
    if (!environment_.StartProgram)
        environment_.StartProgram = StartDetachedProgram;
    random_.seed(environment_.Seed ? environment_.Seed
                                   : uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    info_.ProgramFolder = environment_.ProgramFolder;
}

TUpdateProcedure::~TUpdateProcedure() {
    alive_.reset();
    if (worker_)
        worker_->Cancel();
    for (auto& old : retired_)
        old->Cancel();
}

template <typename... Args, typename Report>
std::function<void(Args...)> TUpdateProcedure::Guard(Report report) {
    std::weak_ptr<TUpdateProcedure*> alive = alive_;
    const uint64_t generation = generation_;
    return [alive, generation, report = std::move(report)](Args... args) {
        const auto self = alive.lock();
        if (self && (*self)->generation_ == generation)
            report(args...);
    };
}

TProgressThread::Progress TUpdateProcedure::ProgressReports() {
    return {Guard<int>([this](int maximum) { view_.SetProgressMax(maximum); }),
            Guard<int>([this](int position) { view_.SetProgressPosition(position); })};
}

void TUpdateProcedure::Run(std::unique_ptr<TProgressThread> worker) {
    worker_ = std::move(worker);
}

void TUpdateProcedure::ForgetWorker() {
    if (worker_)
        retired_.push_back(std::move(worker_));
    ++generation_;
}

void TUpdateProcedure::Start() {
    view_.ClearLines();
    ReadServers();
    StartVersionCheck();
}

void TUpdateProcedure::ReadServers() {
    servers_ = ReadUpdateServers(environment_.ProgramFolder + "RUDozure.ini", environment_.DefaultHost);
    ShuffleUpdateServers(servers_, random_);
}

void TUpdateProcedure::StartVersionCheck() {
    stage_ = Stage::VersionCheck;
    ForgetWorker();
    Run(std::make_unique<TTraderVersionThread>(
        servers_, VersionTimeoutSeconds, environment_.CheckVersion,
        Guard<int, TTraderVersionCheckResult>(
            [this](int index, TTraderVersionCheckResult result) { VersionCheckDone(index, result); })));
    view_.AddLine(T(80003, "Current version: ") + std::to_string(BuildNumber));
    view_.AddLine(T(80001, "Start checking version"));
    view_.SetProgressPosition(0);
}

bool TUpdateProcedure::PreparePaths() {
    try {
        PrepareUpdatePaths(info_, environment_.TempRoot);
        return true;
    } catch (const std::exception& e) {
        LogFailure("preparing the update folders", e);
        return false;
    }
}

void TUpdateProcedure::VersionCheckDone(int serverIndex, const TTraderVersionCheckResult& result) {
    ForgetWorker();
    info_.VersionResult = result;
    PreparePaths();
    const std::string complete = T(80007, "Checking version complete");
    switch (result.Code) {
    case TraderVersionCode::UpdateRequired: {
        view_.AddLine(complete);
        view_.AddLine(T(80038, "Version not supported"));
        TVarParser parser;
        parser.AddVar("version", std::to_string(result.CurrentVersion));
        const int answer = view_.Ask(
            T(80038, "Version not supported"),
            parser.Substitute(
                T(80051, "Your version unsupported, download new version. Version %version% now availible.")),
            {T(80028, "Download"), T(80026, "Exit")});
        if (answer == 0)
            StartDownload();
        else
            Finish(UpdateEnd::Terminate);
        break;
    }
    case TraderVersionCode::CheckFailed:
        // A report from a server before the last one comes from a cancelled check.
        if (serverIndex != int(servers_.size()) - 1)
            break;
        view_.AddLine(complete);
        if (view_.Ask(T(80056, "Update servers unavailable"),
                      T(80053, "All update servers are not available now. Check them again?"),
                      {RetryText(), T(80029, "Cancel")}) == 0)
            StartVersionCheck();
        else
            Finish(UpdateEnd::Continue);
        break;
    case TraderVersionCode::UpdateAvailable:
        view_.AddLine(complete);
        view_.AddLine(T(80039, "New version found"));
        if (view_.Ask(T(80039, "New version found"), T(80052, "New version now available."),
                      {T(80028, "Download"), T(80029, "Skip")}) == 0)
            StartDownload();
        else
            Finish(UpdateEnd::Continue);
        break;
    case TraderVersionCode::Current:
        view_.AddLine(complete);
        view_.AddLine(T(80033, "Current version"));
        Finish(UpdateEnd::Continue);
        break;
    }
}

void TUpdateProcedure::StartDownload() {
    stage_ = Stage::Download;
    ForgetWorker();
    view_.AddLine(T(80013, "Start receiving new client version"));
    // Never download into a temporary folder that is not safely ours.
    if (!PreparePaths()) {
        DownloadDone(DownloadOutcome::Failed);
        return;
    }
    Run(std::make_unique<TDownloadThread>(
        info_.VersionResult.SetupPath, info_.SetupFile, DownloadTimeoutSeconds, ProgressReports(),
        Guard<DownloadOutcome>([this](DownloadOutcome outcome) { DownloadDone(outcome); })));
}

void TUpdateProcedure::DownloadDone(DownloadOutcome outcome) {
    ForgetWorker();
    if (outcome == DownloadOutcome::Done) {
        view_.AddLine(T(80015, "Receiving new client version complete"));
        StartBackup();
        return;
    }
    const std::string error = T(80046, "Error occurred while receiving a file.");
    view_.AddLine(error);
    if (view_.Ask(T(80045, "Get file"), error, {RetryText(), AbortText()}) == 0)
        StartDownload();
    else
        Abort();
}

void TUpdateProcedure::StartBackup() {
    stage_ = Stage::Backup;
    ForgetWorker();
    Run(std::make_unique<TZipThread>(info_.ProgramFolder, info_.TempZip, ProgressReports(),
                                     Guard<bool>([this](bool written) { BackupDone(written); })));
    view_.AddLine(T(80018, "Start backup current client version"));
}

void TUpdateProcedure::BackupDone(bool written) {
    ForgetWorker();
    std::error_code ec;
    if (written)
        fs::copy_file(info_.TempZip, info_.BackupZip, fs::copy_options::overwrite_existing, ec);
    if (!written || ec) {
        // The setup replaces the program: it never runs without a backup to go back to.
        const std::string error = T(-1, "The program folder could not be backed up.");
        view_.AddLine(error);
        if (view_.Ask(T(80024, "Error: "), error, {RetryText(), AbortText()}) == 0)
            StartBackup();
        else
            Abort();
        return;
    }
    StartSetup();
}

void TUpdateProcedure::StartSetup() {
    const std::string& setup = info_.SetupFile;
    if (!VerifyDetachedSignature(setup, setup + ".sig", environment_.SetupPublicKey)) {
        WriteLog("The setup " + setup + " carries no valid signature", "Update", LogLevel::Error, Now());
        view_.ShowError(SetupStartError);
        return;
    }
    if (!environment_.StartProgram(setup)) {
        view_.ShowError(SetupStartError);
        return;
    }
    Finish(UpdateEnd::Terminate);
}

void TUpdateProcedure::Cancel() {
    if (finished_)
        return;
    if (worker_)
        worker_->Cancel();
    ForgetWorker();
    const std::string text = T(80025, "Action canceled by user");
    view_.AddLine(text);
    if (view_.Ask(T(80024, "Error: "), text, {RetryText(), AbortText()}) != 0) {
        Abort();
        return;
    }
    switch (stage_) {
    case Stage::VersionCheck:
        StartVersionCheck();
        break;
    case Stage::Download:
        StartDownload();
        break;
    case Stage::Backup:
        StartBackup();
        break;
    }
}

void TUpdateProcedure::Abort() {
    Finish(info_.VersionResult.Code == TraderVersionCode::UpdateRequired ? UpdateEnd::Terminate
                                                                         : UpdateEnd::Continue);
}

void TUpdateProcedure::Finish(UpdateEnd end) {
    if (finished_)
        return;
    finished_ = true;
    ForgetWorker();
    view_.Finish(end);
}

} // namespace korvane

#include "shell/LoginThreads.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "market/CandleIntervals.h"
#include "market/ReciverManager.h"
#include "market/TicCandleStorage.h"
#include "server/ServerDescriptor.h"
#include "server/TradingSession.h"

#include <filesystem>

namespace korvane {

bool TVersionCheckContainer::CacheAllowed() const {
    const VersionOutcome o = outcome_;
    return o != VersionOutcome::Ok && o != VersionOutcome::OldVersionRefused && int(o) != 1;
}

void TVersionCheckContainer::Reset() {
    fromCache_ = false;
    ready_ = false;
    outcome_ = VersionOutcome::Failed;
}

VersionOutcome TVersionCheckContainer::Check(TTradingSession& session, const std::string& login,
                                             const TserverDescriptor& server) {
    ready_ = false;
    fromCache_ = false;
    // Login and address come from outside: each is one safe path component.
    const std::string folder = ServersFolder() + SafePathComponent(server.Address) + "/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    versionCacheFile_ = folder + SafePathComponent(login) + ".xml";
    interfaceCacheFile_ = folder + "interface-" + SafePathComponent(login) + ".xml";

    const std::string base = "http://" + server.Address + ":" + server.Port;
    const int status = session.GetInterfaceData(base + "/vazudez/interface");
    bool interfaceOk = status == 200;
    if (!interfaceOk && status != 404 && std::filesystem::exists(interfaceCacheFile_) && CacheAllowed() &&
        session.LoadInterfaceDocument(interfaceCacheFile_)) {
        interfaceOk = true;
        fromCache_ = true;
        outcome_ = VersionOutcome::Ok;
    }
    if (interfaceOk) {
        ready_ = true;
        outcome_ = VersionOutcome::Ok;
    } else {
        switch (session.GetVersionData(base + "/vazudez/version")) {
        case DocumentResult::BadReply:
            outcome_ = VersionOutcome::OldVersionRefused;
            break;
        case DocumentResult::TransferFailed:
            outcome_ = VersionOutcome::Failed;
            if (std::filesystem::exists(versionCacheFile_) &&
                session.LoadVersionDocument(versionCacheFile_)) {
                fromCache_ = true;
                outcome_ = VersionOutcome::Ok;
            }
            break;
        case DocumentResult::Succeeded:
            outcome_ = VersionOutcome::Ok;
            break;
        }
        ready_ = true;
    }
    return ready_ ? outcome_.load() : VersionOutcome::NotReady;
}

void TVersionCheckContainer::SaveDocumentsToCache(const TTradingSession& session) const {
    if (fromCache_)
        return;
    try {
        session.SaveInterfaceDocument(interfaceCacheFile_);
        session.SaveVersionDocument(versionCacheFile_);
    } catch (const std::exception& e) {
        LogFailure("Saving the version-check cache files", e);
    }
}

TVersionCheckContainer& VersionCheckContainer() {
    static TVersionCheckContainer container;
    return container;
}

TLoginStepRunner::~TLoginStepRunner() {
    Abandon();
    for (std::thread& t : threads_)
        t.join();
}

void TLoginStepRunner::Start(std::function<int()> work, std::function<void(int)> done) {
    abandoned_ = std::make_shared<std::atomic<bool>>(false);
    running_ = std::make_shared<std::atomic<bool>>(false);
    threads_.emplace_back(
        [work = std::move(work), done = std::move(done), abandoned = abandoned_, reported = running_] {
            int outcome = 0;
            try {
                outcome = work();
            } catch (const std::exception& e) {
                LogFailure("A login step", e);
            }
            PostToMainThread([done, abandoned, reported, outcome] {
                reported->store(true);
                if (!abandoned->load())
                    done(outcome);
            });
        });
}

void TLoginStepRunner::Abandon() {
    if (abandoned_)
        abandoned_->store(true);
}

int RunLoginStep(TTradingSession& session) {
    RunOnMainThread([] { ResetIntervalFlags(0); }); // only the tick row stays available
    return static_cast<int>(session.Login());
}

int RunLoadingStep(TTradingSession& session) {
    ReciverManager().Start(session);
    if (ReciverManager().Failed()) {
        session.EndFailedLogin("The trading state could not be loaded");
        return 0;
    }
    RunOnMainThread([] {
        if (TicCandleStorage())
            TicCandleStorage()->RequestInitialData();
    });
    return 1;
}

} // namespace korvane

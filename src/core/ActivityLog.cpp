#include "core/ActivityLog.h"

#include "core/DetailedLog.h"
#include "core/Paths.h"
#include "core/ServerClock.h"
#include "platform/IniFile.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramHome.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace korvane {

TActivityLog::TActivityLog(const TActivityLogKey& key) : cipher_(std::make_unique<TActivityLogCipher>(key)) {}

TActivityLog::~TActivityLog() = default;

TDateTime TActivityLog::LocalTime() const {
    return Now();
}

TDateTime TActivityLog::ServerTime() const {
    return ServerNow();
}

void TActivityLog::Add(const std::string& text) {
    try {
        std::string line = FormatDateTime("yyyymmdd hh:nn:ss zzz", ServerTime()) + "\t" + text;
        std::lock_guard lock(queueLock_);
        queue_.push_back(std::move(line));
    } catch (const std::exception& e) {
        LogFailure("TActivityLog.Add", e); // the line is lost; the caller goes on
    }
}

void TActivityLog::SetCurrentUser(const std::string& serverName, const std::string& login) {
    std::lock_guard lock(userLock_);
    serverName_ = serverName;
    login_ = login;
}

std::string ActivityLogFolder() {
    return ProgramHome() + "Logs/";
}

TActivityLog::TPaths TActivityLog::FilePathsFor(const std::string& user) const {
    std::string server;
    {
        std::lock_guard lock(userLock_);
        server = serverName_;
    }
    TPaths p;
    p.folder = ActivityLogFolder() + SafePathComponent(server) + "/" + SafePathComponent(user) + "/";
    p.file = p.folder + "activity" + FormatDateTime("yyyymmdd", LocalTime()) + ".log";
    return p;
}

TActivityLog::TPaths TActivityLog::FilePaths() const {
    std::string login;
    {
        std::lock_guard lock(userLock_);
        login = login_;
    }
    return FilePathsFor(login);
}

std::string TActivityLog::EncipherBatch(std::vector<std::string>& lines) {
    std::string batch;
    for (std::string& line : lines) {
        try {
            batch += cipher_->EncipherLine(line);
        } catch (const std::exception& e) {
            LogFailure("TActivityLog.EncipherBatch", e); // this line is skipped
        }
        std::string().swap(line);
    }
    return batch;
}

void TActivityLog::Flush() {
    std::unique_lock guard(flushGuard_, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    try {
        std::vector<std::string> lines;
        {
            std::lock_guard lock(queueLock_);
            lines.swap(queue_);
        }
        const std::string batch = EncipherBatch(lines);
        if (batch.empty())
            return;
        const TPaths paths = FilePaths();
        CreatePrivateFolder(paths.folder);
        FILE* f = OpenPrivateForAppend(paths.file);
        if (!f)
            return;
        // The fragment a kill left is ended, so the reader skips it as one bad line.
        if (EndsInsideALine(f))
            std::fwrite("\r\n", 1, 2, f);
        std::fwrite(batch.data(), 1, batch.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
    } catch (const std::exception& e) {
        LogFailure("TActivityLog.WriteBatch", e); // the batch is lost
    }
}

namespace {

TActivityLogKey ConfiguredKey() {
    const TActivityLogKey& def = DefaultActivityLogKey();
    TActivityLogKey key = def;
    try {
        const TIniFile ini(ProgramHome() + "Korvane.ini");
        key.modulusHex = ini.ReadString("NetOptions", "ActivityLogKeyModulus", def.modulusHex);
        key.exponentHex = ini.ReadString("NetOptions", "ActivityLogKeyExponent", def.exponentHex);
        key.checksumKey = ini.ReadString("NetOptions", "ActivityLogChecksumKey", def.checksumKey);
        TActivityLogCipher check(key);
    } catch (const std::exception& e) {
        WriteLog(std::string("Activity log key setting not usable, built-in key used: ") + e.what(),
                 LogName::ClientInternalError, LogLevel::Error, Now());
        key = def;
    }
    return key;
}

} // namespace

TActivityLog& ActivityLog() {
    static TActivityLog log(ConfiguredKey());
    return log;
}

} // namespace korvane

#pragma once
#include "core/ActivityLogCipher.h"
#include "core/DateTime.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The per-server, per-user, per-day record of the user's trading events, readable only by the
// broker: Add (any thread) queues a line stamped with the server time; Flush (the one-second
// service thread) enciphers the queued lines and appends them to
// Logs/<server>/<user>/activity<yyyymmdd>.log. Failures are silent: a lost line never stops a caller.
// One global instance, ActivityLog(); its key comes from Korvane.ini [NetOptions]
// "ActivityLogKeyModulus", "ActivityLogKeyExponent" and "ActivityLogChecksumKey".
class TActivityLog {
public:
    struct TPaths {
        std::string folder; // ends with '/'
        std::string file;
    };

    explicit TActivityLog(const TActivityLogKey& key = DefaultActivityLogKey());
    virtual ~TActivityLog();

    void Add(const std::string& text);
    void Flush();

    // The login sets the server and user in use before the first trading event is logged.
    void SetCurrentUser(const std::string& serverName, const std::string& login);

    TPaths FilePaths() const;
    TPaths FilePathsFor(const std::string& user) const;

protected:
    // The clocks, replaceable so that a day change can be shown.
    virtual TDateTime LocalTime() const;
    virtual TDateTime ServerTime() const;

private:
    std::string EncipherBatch(std::vector<std::string>& lines);

    mutable std::mutex queueLock_;
    std::vector<std::string> queue_;
    std::mutex flushGuard_; // a second flush returns at once instead of waiting
    std::unique_ptr<TActivityLogCipher> cipher_;
    mutable std::mutex userLock_;
    std::string serverName_, login_;
};

TActivityLog& ActivityLog();

// The folder of every server's and user's activity logs: ProgramHome() + "Logs/".
std::string ActivityLogFolder();

} // namespace korvane

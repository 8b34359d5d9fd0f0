#include "shell/UpdateWorkers.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/NumberText.h"
#include "core/ZipArchive.h"
#include "server/HttpClient.h"
#include "server/ServerErrors.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace korvane {

TProgressThread::~TProgressThread() {
    Join();
}

void TProgressThread::Join() {
    if (thread_.joinable())
        thread_.join();
}

void TProgressThread::Start() {
    thread_ = std::thread([this] {
        try {
            Execute();
        } catch (const std::exception& e) {
            LogFailure("the self-update's worker", e);
        }
    });
}

void TProgressThread::ReportMaximum(int maximum) {
    if (progress_.Maximum)
        PostToMainThread([report = progress_.Maximum, maximum] { report(maximum); });
}

void TProgressThread::ReportPosition(int position) {
    if (progress_.Position)
        PostToMainThread([report = progress_.Position, position] { report(position); });
}

TTraderVersionThread::TTraderVersionThread(std::vector<std::string> servers, int timeoutSeconds, Check check,
                                           Done done)
    : TProgressThread({}), servers_(std::move(servers)), timeoutSeconds_(timeoutSeconds),
      check_(std::move(check)), done_(std::move(done)) {
    Start();
}

TTraderVersionThread::~TTraderVersionThread() {
    Cancel();
    Join();
}

void TTraderVersionThread::Execute() {
    TTraderVersionCheckResult result;
    int index = -1;
    for (size_t i = 0; i < servers_.size(); ++i) {
        index = int(i);
        try {
            result = check_(servers_[i], timeoutSeconds_);
        } catch (const std::exception& e) {
            LogFailure("the update server check of " + servers_[i], e);
            result = {};
        }
        if (Terminated() || result.Code != TraderVersionCode::CheckFailed)
            break;
    }
    PostToMainThread([done = done_, index, result] { done(index, result); });
}

namespace {

// A file of our own for the download: created anew, readable by the user alone, never through a
// link left in its place.
struct OutputFile {
    explicit OutputFile(const std::string& path) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        Fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Fd < 0)
            throw std::runtime_error("Cannot create " + path);
    }
    ~OutputFile() {
        if (Fd >= 0)
            close(Fd);
    }
    bool Write(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = write(Fd, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    void Close() {
        const int fd = Fd;
        Fd = -1;
        if (close(fd) != 0)
            throw std::runtime_error("Cannot write the downloaded file");
    }
    int Fd = -1;
};

} // namespace

TDownloadThread::TDownloadThread(std::string url, std::string file, int timeoutSeconds, Progress progress,
                                 Done done)
    : TProgressThread(std::move(progress)), url_(std::move(url)), file_(std::move(file)),
      timeoutSeconds_(timeoutSeconds), done_(std::move(done)) {
    Start();
}

TDownloadThread::~TDownloadThread() {
    Cancel();
    Join();
}

void TDownloadThread::Cancel() {
    TProgressThread::Cancel();
    std::lock_guard lock(clientLock_);
    if (client_)
        client_->Interrupt();
}

void TDownloadThread::Fetch(THttpClient& client, const std::string& url, const std::string& file) {
    OutputFile out(file);
    client.OnBody = [&out](const char* data, size_t size) { return out.Write(data, size); };
    client.Get(url);
    out.Close();
}

void TDownloadThread::Execute() {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    try {
        THttpClient client;
        struct Registration {
            TDownloadThread& self;
            Registration(TDownloadThread& s, THttpClient& c) : self(s) {
                std::lock_guard lock(self.clientLock_);
                self.client_ = &c;
                if (self.Terminated())
                    c.Interrupt();
            }
            ~Registration() {
                std::lock_guard lock(self.clientLock_);
                self.client_ = nullptr;
            }
        } registration(*this, client);
        client.SetTimeout(timeoutSeconds_);
        int maximum = 0;
        client.OnHeader = [&](const std::string& name, const std::string& value) {
            if (name == "Content-Length" && TryParseInt(value, maximum))
                ReportMaximum(maximum);
        };
        client.OnReceived = [&](int64_t received) {
            if (maximum > 0)
                ReportPosition(int(std::min<int64_t>(received, maximum)));
        };
        ReportMaximum(0);
        ReportPosition(0);
        Fetch(client, url_, file_);
        client.OnHeader = nullptr;
        client.OnReceived = nullptr;
        Fetch(client, url_ + ".sig", file_ + ".sig");
        outcome = DownloadOutcome::Done;
    } catch (const ETransportError& e) {
        LogFailure("the setup download", e);
        outcome = e.Code == TransportCode::HttpStatus ? DownloadOutcome::HttpStatus
                  : e.Code == TransportCode::Timeout  ? DownloadOutcome::Timeout
                                                      : DownloadOutcome::Failed;
    } catch (const std::exception& e) {
        LogFailure("the setup download", e);
    }
    if (!Terminated())
        PostToMainThread([done = done_, outcome] { done(outcome); });
}

TZipThread::TZipThread(std::string folder, std::string zipFile, Progress progress, Done done)
    : TProgressThread(std::move(progress)), folder_(std::move(folder)), zipFile_(std::move(zipFile)),
      done_(std::move(done)) {
    Start();
}

TZipThread::~TZipThread() {
    Cancel();
    Join();
}

void TZipThread::Execute() {
    bool written = false;
    try {
        std::error_code ec;
        std::filesystem::remove(zipFile_, ec);
        ReportMaximum(100);
        ZipFolder(
            folder_, zipFile_, {"DetailedLogs", "HistoryCache", "Backup"},
            [this](int percent) { ReportPosition(percent); }, [this] { return Terminated(); });
        written = true;
    } catch (const std::exception& e) {
        LogFailure("the program folder's backup", e);
    }
    if (!Terminated())
        PostToMainThread([done = done_, written] { done(written); });
}

} // namespace korvane

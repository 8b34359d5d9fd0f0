#include "server/QS3Service.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/Paths.h"
#include "core/URI.h"
#include "platform/FileStamp.h"
#include "platform/PrivateFiles.h"
#include "platform/TextCase.h"
#include "server/HttpClient.h"
#include "server/RegistryUserInfo.h"
#include "server/ServerErrors.h"

#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane {

namespace {

namespace fs = std::filesystem;

bool SaveDocument(const pugi::xml_document& doc, const std::string& fileName) {
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteFileAtomic(fileName, text.str(), TFileAccess::OwnerOnly);
}

bool IsSessionNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

// ---- file writer ----

TQS3LogUpdater::TQS3LogUpdater(std::string fileName, BuildFn build, std::function<void()> written)
    : fileName_(std::move(fileName)), build_(std::move(build)), written_(std::move(written)) {}

TQS3LogUpdater::~TQS3LogUpdater() {
    End();
}

void TQS3LogUpdater::StartThread() {
    thread_ = std::thread([this] { ThreadBody(); });
}

void TQS3LogUpdater::Resume() {
    {
        std::lock_guard g(lock_);
        pending_ = true;
    }
    wake_.notify_all();
}

void TQS3LogUpdater::End() {
    {
        std::lock_guard g(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TQS3LogUpdater::RunPass() {
    try {
        pugi::xml_document doc;
        build_(doc);
        SaveDocument(doc, fileName_);
    } catch (const std::exception& e) {
        LogFailure("TQS3LogUpdater.RunPass", e);
    }
    if (written_)
        written_();
}

void TQS3LogUpdater::ThreadBody() {
    for (;;) {
        {
            std::unique_lock g(lock_);
            wake_.wait(g, [this] { return pending_ || ending_; });
            if (ending_)
                return;
            pending_ = false;
        }
        RunPass();
    }
}

// ---- service ----

TQS3Service::TQS3Service(std::shared_ptr<TProxyServer> proxy)
    : TCallBackService(std::move(proxy), "production.qs3") {}

TQS3Service::~TQS3Service() {
    std::unique_ptr<TQS3LogUpdater> writer;
    {
        std::lock_guard g(statisticsLock_);
        writer = std::move(writer_);
    }
}

void TQS3Service::SetServices(TService* trading, TService* messaging) {
    trading_ = trading;
    messaging_ = messaging;
}

std::shared_ptr<TSessionStatistics> TQS3Service::Statistics() const {
    std::lock_guard g(statisticsLock_);
    return current_;
}

void TQS3Service::StartSession(const TRegistryUserInfo& user) {
    std::unique_ptr<TQS3LogUpdater> old;
    {
        std::lock_guard g(statisticsLock_);
        old = std::move(writer_);
    }
    old.reset(); // ends its thread outside the lock
    loginName_ = user.Login();
    Login = loginName_;
    sessionNumber_ = user.SessionCount();
    CreatePrivateFolder(UsersFolder());
    file_ = UsersFolder() + SafePathComponent(loginName_) + "." + std::to_string(sessionNumber_);
    auto writer = std::make_unique<TQS3LogUpdater>(
        file_, [this](pugi::xml_document& doc) { Build(doc); }, [this] { writerIdle_ = true; });
    writer->StartThread();
    {
        std::lock_guard g(statisticsLock_);
        current_ = std::make_shared<TSessionStatistics>(loginName_);
        writer_ = std::move(writer);
        writerIdle_ = true;
    }
    TService::Start();
}

void TQS3Service::RecordAttempt(TService* service, const TKOCommandResult& result) {
    std::lock_guard g(statisticsLock_);
    if (!current_)
        return;
    current_->CountAttempt(result.CommandName, result.Status == crsSucceeded, result.Received - result.Sent,
                           service);
    current_->SetSessionEnd(Now());
    // One pass at a time; attempts during a pass do not queue another.
    if (writer_ && writerIdle_.exchange(false))
        writer_->Resume();
}

void TQS3Service::Stop() {
    if (!file_.empty()) {
        std::unique_ptr<TQS3LogUpdater> writer;
        {
            std::lock_guard g(statisticsLock_);
            writer = std::move(writer_);
        }
        if (writer)
            writer->End();
        TQS3LogUpdater last(
            file_, [this](pugi::xml_document& doc) { Build(doc); }, nullptr);
        last.RunPass();
    }
    {
        std::lock_guard g(statisticsLock_);
        current_.reset();
    }
    TService::Stop();
}

void TQS3Service::Build(pugi::xml_document& doc) const {
    const auto statistics = Statistics();
    if (!statistics)
        return;
    auto info = [](TService* service, const char* method) {
        TStatisticsServiceInfo i;
        if (!service)
            return i;
        i.Service = service;
        i.Name = service->Name();
        try {
            i.UrlBase = URLBase(service->UrlFor(method));
        } catch (const TURLNotFoundException&) {
            // A service without that method has no address to report.
        }
        return i;
    };
    const TStatisticsSource source{IpAddress, ClientType, ConnectionType, std::to_string(TimeZone), Country};
    statistics->BuildDocument(doc, source, info(trading_, "doBeginTradeSession"),
                              info(messaging_, "getMessages"));
}

void TQS3Service::NoteSessionStart() {
    if (auto s = Statistics())
        s->SetSessionStart(Now());
}

void TQS3Service::NoteSessionEnd() {
    if (auto s = Statistics())
        s->SetSessionEnd(Now());
}

void TQS3Service::NoteOrderSent(const TKOCommandResult& reply) {
    try {
        if (auto s = Statistics(); s && reply.XmlParsed)
            s->NoteOrderSent(reply.Document.document_element().attribute("order_id").value(), reply.Sent);
    } catch (const std::exception& e) {
        LogFailure("TQS3Service.NoteOrderSent", e);
    }
}

void TQS3Service::NoteOrderAnswered(const std::string& orderId, TDateTime batchTime) {
    if (auto s = Statistics())
        s->NoteOrderAnswered(orderId, batchTime);
}

void TQS3Service::CountTradingReconnect(int kind) {
    if (auto s = Statistics())
        s->CountTradingReconnect(kind);
}

void TQS3Service::CountMessagingReconnect(int kind) {
    if (auto s = Statistics())
        s->CountMessagingReconnect(kind);
}

std::vector<std::string> OldStatisticsFiles(const std::string& login, const std::string& currentFile) {
    std::vector<std::string> files;
    const std::string prefix = SafePathComponent(login) + ".";
    std::error_code ec;
    for (fs::directory_iterator it(UsersFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // Another login that merely starts with this one ("joe.smith") is not ours.
        if (name.size() <= prefix.size() || !SameText(name.substr(0, prefix.size()), prefix) ||
            !IsSessionNumber(name.substr(prefix.size())))
            continue;
        const std::string path = UsersFolder() + name;
        if (!SameText(path, currentFile))
            files.push_back(path);
    }
    return files;
}

void TQS3Service::SendOldFiles() {
    try {
        std::string url;
        try {
            url = UrlFor("submissionsCollection");
        } catch (const TURLNotFoundException&) {
            // No statistics end point: the files are left for a later login.
        }
        const bool enabled = enabled_;
        const int pauseMs = uploadPauseMs_;
        std::thread([login = loginName_, enabled, url, current = file_, pauseMs] {
            if (url.empty())
                return;
            for (const std::string& path : OldStatisticsFiles(login, current)) {
                if (enabled) {
                    try {
                        std::ifstream in(path, std::ios::binary);
                        std::ostringstream body;
                        body << in.rdbuf();
                        THttpClient client;
                        client.AddHeader("Content-Type: text/xml");
                        client.SetPostData(body.str());
                        client.Post(url);
                        if (DetailedLogging())
                            WriteLog("Upload session statistics file " + path +
                                         "\r\nResponse: " + client.TransferredData(),
                                     LogName::RequestResponse, LogLevel::Info, Now());
                    } catch (const std::exception& e) {
                        // The file goes whether the upload worked or not.
                        LogFailure("upload of session statistics file " + path, e);
                    }
                }
                std::error_code ec;
                fs::remove(path, ec);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
        }).detach();
    } catch (const std::exception& e) {
        LogFailure("TQS3Service.SendOldFiles", e);
    }
}

} // namespace korvane

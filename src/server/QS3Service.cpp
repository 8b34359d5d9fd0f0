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
    : FileName(std::move(fileName)), Build(std::move(build)), Written(std::move(written)) {}

TQS3LogUpdater::~TQS3LogUpdater() {
    End();
}

void TQS3LogUpdater::StartThread() {
    Thread = std::thread([this] { ThreadBody(); });
}

void TQS3LogUpdater::Resume() {
    {
        std::lock_guard g(Lock);
        Pending = true;
    }
    Wake.notify_all();
}

void TQS3LogUpdater::End() {
    {
        std::lock_guard g(Lock);
        Ending = true;
    }
    Wake.notify_all();
    if (Thread.joinable())
        Thread.join();
}

void TQS3LogUpdater::RunPass() {
    try {
        pugi::xml_document doc;
        Build(doc);
        SaveDocument(doc, FileName);
    } catch (const std::exception& e) {
        LogFailure("TQS3LogUpdater.RunPass", e);
    }
    if (Written)
        Written();
}

void TQS3LogUpdater::ThreadBody() {
    for (;;) {
        {
            std::unique_lock g(Lock);
            Wake.wait(g, [this] { return Pending || Ending; });
            if (Ending)
                return;
            Pending = false;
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
        std::lock_guard g(StatisticsLock);
        writer = std::move(Writer);
    }
}

void TQS3Service::SetServices(TService* trading, TService* messaging) {
    Trading = trading;
    Messaging = messaging;
}

std::shared_ptr<TSessionStatistics> TQS3Service::Statistics() const {
    std::lock_guard g(StatisticsLock);
    return Current;
}

void TQS3Service::StartSession(const TRegistryUserInfo& user) {
    std::unique_ptr<TQS3LogUpdater> old;
    {
        std::lock_guard g(StatisticsLock);
        old = std::move(Writer);
    }
    old.reset(); // ends its thread outside the lock
    LoginName = user.Login();
    Login = LoginName;
    SessionNumber = user.SessionCount();
    CreatePrivateFolder(UsersFolder());
    File = UsersFolder() + SafePathComponent(LoginName) + "." + std::to_string(SessionNumber);
    auto writer = std::make_unique<TQS3LogUpdater>(
        File, [this](pugi::xml_document& doc) { Build(doc); }, [this] { WriterIdle = true; });
    writer->StartThread();
    {
        std::lock_guard g(StatisticsLock);
        Current = std::make_shared<TSessionStatistics>(LoginName);
        Writer = std::move(writer);
        WriterIdle = true;
    }
    TService::Start();
}

void TQS3Service::RecordAttempt(TService* service, const TKOCommandResult& result) {
    std::lock_guard g(StatisticsLock);
    if (!Current)
        return;
    Current->CountAttempt(result.CommandName, result.Status == crsSucceeded, result.Received - result.Sent,
                          service);
    Current->SetSessionEnd(Now());
    // One pass at a time; attempts during a pass do not queue another.
    if (Writer && WriterIdle.exchange(false))
        Writer->Resume();
}

void TQS3Service::Stop() {
    if (!File.empty()) {
        std::unique_ptr<TQS3LogUpdater> writer;
        {
            std::lock_guard g(StatisticsLock);
            writer = std::move(Writer);
        }
        if (writer)
            writer->End();
        TQS3LogUpdater last(
            File, [this](pugi::xml_document& doc) { Build(doc); }, nullptr);
        last.RunPass();
    }
    {
        std::lock_guard g(StatisticsLock);
        Current.reset();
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
    statistics->BuildDocument(doc, source, info(Trading, "doBeginTradeSession"),
                              info(Messaging, "getMessages"));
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
        const bool enabled = Enabled;
        const int pauseMs = UploadPauseMs;
        std::thread([login = LoginName, enabled, url, current = File, pauseMs] {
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
                                     "RequestResponse", 4, Now());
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

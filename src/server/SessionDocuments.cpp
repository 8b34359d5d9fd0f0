// The trading session's service documents: fetching the service-definition and server-list
// documents, applying them to the services, and the cached copies kept between runs.
#include "server/TradingSession.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/URI.h"
#include "platform/FileStamp.h"
#include "server/EndPoints.h"
#include "server/MessagingService.h"
#include "server/QS3Service.h"
#include "server/Services.h"

#include <sstream>

namespace korvane {

namespace {

// Reads a cached server document into the kept copy; false when it is missing or not XML.
bool LoadCachedDocument(const std::string& file, pugi::xml_document& kept, bool& present) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str()))
        return false;
    kept.reset(doc);
    present = true;
    return true;
}

// Writes the kept copy of a server document atomically, so a cut-off write never leaves half a file.
void SaveCachedDocument(const std::string& file, const pugi::xml_document& kept, bool present) {
    if (!present)
        return;
    std::ostringstream out;
    kept.save(out);
    WriteFileAtomic(file, out.str());
}

} // namespace

std::string TTradingSession::DocumentUrl(const std::string& url) const {
    std::string used = url;
    if (useHttpsForDocuments_)
        ReplaceUrlSchemeAndPort(used, "https", std::to_string(documentsSslPort_));
    return used;
}

void TTradingSession::PrepareDocumentFetch(KeptDocument& kept) {
    ResetServices();
    lost_ = false;
    kept.Document.reset();
    kept.Present = false;
}

// A failed HTTPS attempt is not repeated over plain HTTP: that would send the user's name in
// clear to whoever made the secure attempt fail.
int TTradingSession::GetInterfaceData(const std::string& url) {
    PrepareDocumentFetch(interfaceDocument_);
    auto request =
        std::make_shared<TGetInterfaceCommand>(proxy_, documentTimeout_, interface_.get(), DocumentUrl(url));
    const TKOCommandResultPtr result = request->Run();
    if (result->Status == crsSucceeded) {
        interfaceDocument_.Document.reset(result->Document);
        interfaceDocument_.Present = true;
        ApplyInterfaceDocument(interfaceDocument_.Document.document_element());
    }
    return result->HttpStatus;
}

DocumentResult TTradingSession::GetVersionData(const std::string& url) {
    PrepareDocumentFetch(versionDocument_);
    auto request =
        std::make_shared<TGetVersionCommand>(proxy_, documentTimeout_, interface_.get(), DocumentUrl(url));
    const TKOCommandResultPtr result = request->Run();
    DocumentResult answer = request->Code;
    if (answer == DocumentResult::Succeeded) {
        versionDocument_.Document.reset(result->Document);
        versionDocument_.Present = true;
        if (!ApplyVersionDocument(versionDocument_.Document.document_element()))
            answer = DocumentResult::TransferFailed;
    }
    return answer;
}

TTraderVersionCheckResult TTradingSession::CheckTraderVersion(const std::string& url, int timeoutSeconds) {
    auto request = std::make_shared<TGetTraderVersionCommand>(proxy_, timeoutSeconds, interface_.get(), url);
    request->Run();
    return request->Check;
}

void TTradingSession::ConfigureServices(ServiceRole role, const std::function<bool(TService&)>& configure) {
    ForEachService(role, [&](const ServiceRow& row) {
        if (!configure(*row.Service))
            unavailable_ |= row.Bit;
    });
}

bool TTradingSession::ApplyInterfaceDocument(const pugi::xml_node& root) {
    configuredByDefinition_ = true;
    const bool answer = EndPoints().LoadServiceDefinition(root);
    ConfigureServices(ByInterface, [&](TService& service) { return service.ConfigureFromInterface(root); });
    TakeUploadUrl();
    return answer;
}

// The first failure stops the configuring; the services not reached keep what they had.
bool TTradingSession::ApplyVersionDocument(const pugi::xml_node& root) {
    configuredByDefinition_ = false;
    bool answer = false;
    try {
        answer = EndPoints().LoadServerList(root);
        ConfigureServices(ByVersion, [&](TService& service) { return service.ConfigureFromVersion(root); });
    } catch (const std::exception& e) {
        LogFailure("TTradingSession.ApplyVersionDocument", e);
        answer = false;
    }
    TakeUploadUrl();
    return answer;
}

// The activity-log upload goes where the server's definitions say, when they say it.
void TTradingSession::TakeUploadUrl() {
    const std::string url = activityUpload_->UploadUrl();
    if (!url.empty())
        RunOnMainThread([url] { ActivityLogUploadUrl = url; });
}

bool TTradingSession::LoadInterfaceDocument(const std::string& file) {
    try {
        return LoadCachedDocument(file, interfaceDocument_.Document, interfaceDocument_.Present) &&
               ApplyInterfaceDocument(interfaceDocument_.Document.document_element());
    } catch (const std::exception& e) {
        LogFailure("TTradingSession.LoadInterfaceDocument", e);
        return false;
    }
}

bool TTradingSession::LoadVersionDocument(const std::string& file) {
    try {
        return LoadCachedDocument(file, versionDocument_.Document, versionDocument_.Present) &&
               ApplyVersionDocument(versionDocument_.Document.document_element());
    } catch (const std::exception& e) {
        LogFailure("TTradingSession.LoadVersionDocument", e);
        return false;
    }
}

void TTradingSession::SaveInterfaceDocument(const std::string& file) const {
    SaveCachedDocument(file, interfaceDocument_.Document, interfaceDocument_.Present);
}

void TTradingSession::SaveVersionDocument(const std::string& file) const {
    SaveCachedDocument(file, versionDocument_.Document, versionDocument_.Present);
}

} // namespace korvane

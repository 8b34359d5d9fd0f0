/*
 * Decides whether a failed server request is reported, writes the report as XML and posts it.
 * Report first keeps the failure with Keep, then BuildReport asks ShouldReport whether the
 * category is sampled this time and, if so, builds the text from the kept result; only non-empty
 * text is sent as a TSendErrorCommand. The per-category settings come from LoadConfiguration, run
 * by the constructor, and the sample draw comes through the Random member, which starts as
 * DrawPercent.
 */
#include "server/TalkBackService.h"

#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "core/URI.h"
#include "platform/TextCase.h"
#include "server/SessionCommands.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

namespace korvane {

namespace {

// A name's index here is the category number used by ShouldReport and by the configuration reader.
constexpr const char* CategoryNames[TTalkBackService::Categories] = {"SOCKET", "HTTP", "APPLICATION-PROTOCOL",
                                                                     "APPLICATION"};

// Matches exactly the three letters y, e, s in any case; the empty value of a missing element is
// not yes.
bool IsYesWord(const char* text) {
    const std::string t = text;
    return t.size() == 3 && std::tolower(t[0]) == 'y' && std::tolower(t[1]) == 'e' &&
           std::tolower(t[2]) == 's';
}

// Keeps the first ReplyLimit bytes, so a 300-byte text keeps 250.
std::string Limited(const std::string& text) {
    return text.size() > TTalkBackService::ReplyLimit ? text.substr(0, TTalkBackService::ReplyLimit) : text;
}

std::string ReportTime(TDateTime t) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", t);
}

int DrawPercent() {
    // One engine per thread, seeded once from random_device on that thread's first draw.
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, 100)(engine);
}

} // namespace

TTalkBackService::TTalkBackService(std::shared_ptr<TProxyServer> proxy)
    : TCallBackService(std::move(proxy), "dev.talkback"), Random(DrawPercent) {
    const std::string folder = ProgramFolder();
    const std::string own = folder + "talkback-client-configuration.xml";
    const std::string fallback = folder + "talkback-client-configuration-DEFAULT.xml";
    std::error_code error;
    // The error_code overloads keep exists from throwing; with neither file present the default
    // settings stay.
    if (std::filesystem::exists(own, error))
        LoadConfiguration(own);
    else if (std::filesystem::exists(fallback, error))
        LoadConfiguration(fallback);
}

TTalkBackService::~TTalkBackService() {
    Stop();
}

void TTalkBackService::LoadConfiguration(const std::string& fileName) {
    // Starts from defaults, so a category the file omits gets the defaults, not what settings_
    // held before.
    std::array<TTalkbackCategorySetting, Categories> read{};
    pugi::xml_document doc;
    if (!doc.load_file(fileName.c_str())) {
        settings_ = {};
        return;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "talkback-configuration") {
        settings_ = {};
        return;
    }
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const std::string name = entry.child_value("category");
        // Entries with an unknown category are skipped; when a category appears twice the later
        // entry wins.
        const auto* found = std::find(std::begin(CategoryNames), std::end(CategoryNames), name);
        if (found == std::end(CategoryNames))
            continue;
        TTalkbackCategorySetting& s = read[found - std::begin(CategoryNames)];
        // One frequency that is not an integer discards the whole file, putting every category
        // back to defaults.
        if (!TryParseInt(entry.child_value("frequency"), s.Frequency)) {
            settings_ = {};
            return;
        }
        // Anything but yes, a missing element included, turns the flag off although its default is
        // on.
        s.IncludeResponseBody = IsYesWord(entry.child_value("include-response-body"));
        s.IncludeResponseMessage = IsYesWord(entry.child_value("include-response-message"));
    }
    settings_ = read;
}

bool TTalkBackService::ShouldReport(int category, std::string& name, bool& includeBody,
                                    bool& includeMessage) const {
    if (category < 0 || category >= Categories) {
        name = "UNKNOWN";
        includeBody = includeMessage = false;
        return false;
    }
    const TTalkbackCategorySetting& s = settings_[category];
    name = CategoryNames[category];
    includeBody = s.IncludeResponseBody;
    includeMessage = s.IncludeResponseMessage;
    // Zero or below never reports and 100 or above always does, neither drawing; otherwise a draw
    // at or under the frequency reports, so 30 reports draws 1 to 30 out of 100.
    if (s.Frequency <= 0)
        return false;
    if (s.Frequency >= 100)
        return true;
    return s.Frequency >= Random();
}

void TTalkBackService::Keep(int category, const std::string& login, const TKOCommandResult& result,
                            TService* service) {
    login_ = login;
    category_ = category;
    reporting_ = service;
    // Replaces any earlier kept failure; BuildReport only ever describes the latest.
    result_ = result.Clone();
    // The copy leaves the times out; the report names them.
    result_->Sent = result.Sent;
    result_->Received = result.Received;
    result_->Started = result.Started;
    result_->Finished = result.Finished;
}

std::string TTalkBackService::BuildReport() {
    std::string name;
    bool includeBody = false, includeMessage = false;
    if (!result_ || !ShouldReport(category_, name, includeBody, includeMessage))
        return {};
    const TKOCommandResult& r = *result_;
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    auto root = doc.append_child("talkback");
    auto source = root.append_child("source");
    source.append_child("ip").text() = IpAddress.c_str();
    source.append_child("type").text() = ClientType.c_str();
    auto location = source.append_child("location");
    location.append_child("time-zone").text() = std::to_string(TimeZone).c_str();
    location.append_child("country").text() = Country.c_str();
    auto error = root.append_child("error");
    error.append_child("category").text() = name.c_str();
    auto service = error.append_child("service");
    // Without a service the type is written empty.
    service.append_child("type").text() = reporting_ ? reporting_->InterfaceVersionText().c_str() : "";
    service.append_child("binding").text() = URLBase(r.UrlAndQuery).c_str();
    error.append_child("user").append_child("login").text() = login_.c_str();
    auto request = error.append_child("request");
    request.append_child("url").text() = r.UrlAndQuery.c_str();
    request.append_child("time").text() = ReportTime(r.Sent).c_str();
    auto response = error.append_child("response");
    response.append_child("http-status-line").text() = r.StatusLine.c_str();
    response.append_child("time").text() = ReportTime(r.Received).c_str();
    // The reply is masked first and then cut, so the limit counts masked text.
    if (includeBody)
        response.append_child("body")
            .append_child(pugi::node_cdata)
            .set_value(Limited(r.Masked(r.Reply)).c_str());
    // Without a server error the message element is still written, holding an empty CDATA section.
    if (includeMessage)
        response.append_child("message")
            .append_child(pugi::node_cdata)
            .set_value(r.ServerError ? Limited(r.ServerErrorMessage).c_str() : "");
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string text = out.str();
    // The first line is the declaration appended above; dropping it leaves the document from the
    // talkback element on, and text with no newline yields nothing.
    const auto firstLineEnd = text.find('\n');
    return firstLineEnd == std::string::npos ? std::string() : text.substr(firstLineEnd + 1);
}

void TTalkBackService::Report(int category, const std::string& login, const TKOCommandResult& result,
                              TService* service) {
    // When disabled nothing is kept either, so an earlier kept failure stays.
    if (!enabled_)
        return;
    Keep(category, login, result, service);
    const std::string text = BuildReport();
    // Empty text means the category was not drawn this time, so nothing is posted.
    if (text.empty())
        return;
    auto request = std::make_shared<TSendErrorCommand>(Proxy(), 30, this, text);
    request->SetCallback([](const TKOCommandResultPtr& done) {
        // The callback only writes to the log, and only with detailed logging on; a missing result
        // is ignored.
        if (!DetailedLogging() || !done)
            return;
        if (done->Status == crsSucceeded)
            WriteLog("Talkback message sent. Response:" + done->Masked(done->Reply), LogName::ServerError,
                     LogLevel::Error, Now());
        else
            WriteLog(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + " Talkback message send failure.",
                     LogName::ServerError, LogLevel::Error, Now());
    });
    request->Send();
}

} // namespace korvane

/*
 * Finds daily activity logs and sends one to a help desk as a multipart POST. ListLogDays and
 * IsTicketId serve the caller's choices. UploadActivityLog packs the log with PackLogFile, builds
 * the body from UploadFormFields and MultipartBody under a fresh random boundary, posts it, and
 * reads the reply with UploadReplyError. A failure, whether thrown or reported in the reply, comes
 * back as failure text rather than an exception.
 */
#include "services/ActivityLogUpload.h"

#include "core/ZipArchive.h"
#include "server/HttpClient.h"
#include "server/KOCommand.h"
#include "server/ProxyServer.h"

#include <QTemporaryDir>

#include "core/TextUtils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace korvane {

namespace {

// Binary mode keeps the bytes as they are on disk. The result is false when the file cannot be
// opened or reading hits a hard error.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return !in.bad();
}

// The 24 hex digits come from std::random_device, which makes the boundary unlikely to appear
// inside the log bytes copied unchanged into the body.
std::string NewBoundary() {
    std::random_device rd;
    std::string b = "----KorvaneUpload";
    for (int i = 0; i < 24; ++i)
        b += "0123456789abcdef"[rd() % 16];
    return b;
}

} // namespace

std::vector<TLogDay> ListLogDays(const std::string& folder) {
    std::vector<TLogDay> days;
    std::error_code ec;
    // A missing folder sets ec at construction, so the loop never runs and the list is empty; an
    // error partway through stops with the days found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // The name must be exactly 20 characters: "activity", eight digits, ".log". For example,
        // "activity20070906.log" gives the date "2007-09-06".
        if (name.size() != 20 || name.compare(0, 8, "activity") != 0 || name.compare(16, 4, ".log") != 0 ||
            !std::all_of(name.begin() + 8, name.begin() + 16, [](unsigned char c) { return std::isdigit(c); }))
            continue;
        days.push_back({name.substr(8, 4) + "-" + name.substr(12, 2) + "-" + name.substr(14, 2), it->path().string()});
    }
    // Sorting by path orders by date, because every path shares the folder and prefix and yyyymmdd
    // text sorts like the dates it holds.
    std::sort(days.begin(), days.end(), [](const TLogDay& a, const TLogDay& b) { return a.Path < b.Path; });
    return days;
}

bool IsTicketId(const std::string& text) {
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // Digit strings of equal length compare like their numbers, so a 19-digit id passes only up to
    // the largest signed 64-bit value: "9223372036854775808" fails.
    return text.size() < 19 || text <= "9223372036854775807";
}

std::vector<std::pair<std::string, std::string>> UploadFormFields(const std::string& user,
                                                                  const std::string& ticketId) {
    std::vector<std::pair<std::string, std::string>> fields = {
        {"action", "create"}, {"_action", "submit"}, {"_mode", "view"}, {"_state", "normal"},
        {"username", user},   {"emailAddress", ""}};
    if (!ticketId.empty())
        fields.emplace_back("ticketId", ticketId);
    return fields;
}

std::string MultipartBody(const std::string& boundary, const std::string& fileName, const std::string& fileBytes,
                          const std::vector<std::pair<std::string, std::string>>& fields) {
    // Names and values come from this program and a login; quotes and line breaks could break
    // out of a part header, so they are dropped there.
    auto headerSafe = [](std::string s) {
        // Only header text is filtered; the file bytes go into the body unchanged.
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '"' || c == '\r' || c == '\n'; }),
                s.end());
        return s;
    };
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                       headerSafe(fileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + fileBytes +
                       "\r\n";
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerSafe(name) + "\"\r\n\r\n" +
                headerSafe(value) + "\r\n";
    // The final delimiter carries a trailing "--" to close the multipart body.
    return body + "--" + boundary + "--\r\n";
}

std::string UploadReplyError(const std::string& body) {
    pugi::xml_document doc;
    const std::string text = TrimWhiteSpace(body);
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        return std::string("Bad response.\r\n") + parsed.description();
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "result")
        return std::string("Wrong DocumentElement node name: ") + root.name();
    const pugi::xml_node status = root.child("status");
    if (!status || !status.attribute("code"))
        return "Bad response.\r\nThe reply has no status code.";
    // Success is a status element whose code attribute is exactly "0"; any other code answers with
    // the text of the first messages/message element.
    if (std::string(status.attribute("code").value()) == "0")
        return {};
    const std::string message = root.child("messages").child("message").text().get();
    return message.empty() ? "Bad response.\r\nThe reply has no message." : message;
}

// When the log cannot be read, the plain result carries its file name with empty bytes.
TUploadFile PackLogFile(const std::string& logPath) {
    const std::string name = std::filesystem::path(logPath).filename().string();
    TUploadFile plain{name, {}};
    if (!ReadWholeFile(logPath, plain.Bytes))
        return plain;
    // The archive is written in a private temporary folder that goes with this call.
    QTemporaryDir temp;
    if (!temp.isValid())
        return plain;
    // The archive lives in the temporary folder, which QTemporaryDir removes when it goes out of
    // scope, so the ZIP bytes are read back before returning.
    const std::string zipPath = temp.path().toStdString() + "/" + name + ".zip";
    TUploadFile packed{name + ".zip", {}};
    try {
        if (WriteSingleMemberZip(zipPath, name, plain.Bytes, "") && ReadWholeFile(zipPath, packed.Bytes))
            return packed;
    } catch (const std::exception&) {
        // no ZIP library: the log goes as it is
    }
    return plain;
}

TUploadOutcome UploadActivityLog(const std::string& url, const std::string& logPath, const std::string& user,
                                 const std::string& ticketId, const TProxyServer* proxy) {
    const TUploadFile file = PackLogFile(logPath);
    THttpClient client;
    if (proxy)
        proxy->ApplyTo(url, client);
    client.SetUserAgent("Korvane_" + std::to_string(RequestBuildNumber));
    client.SetRepostOnRedirect(true);
    const std::string boundary = NewBoundary();
    client.AddHeader("Content-Type: multipart/form-data; boundary=" + boundary);
    client.SetPostData(MultipartBody(boundary, file.Name, file.Bytes, UploadFormFields(user, ticketId)));
    // Both a thrown error and an error reported in the reply end up in `error`; it stays empty
    // only when the reply's code is "0".
    std::string error;
    try {
        client.Post(url);
        error = UploadReplyError(client.TransferredData());
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty())
        return {true, {}};
    // The failure text joins the reason with the HTTP status line, which may be empty when no
    // reply arrived.
    return {false, "Submission failed! \r\n" + error + "\r\n" + client.StatusLine()};
}

} // namespace korvane

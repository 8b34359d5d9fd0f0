// The help desk's activity-log upload: a multipart form with the zipped log and the trader's
// details. It answers "result" with status code "0", or "3" and the reason.
#include "EndPoint.h"
#include "ServerState.h"

#include <httplib.h>

namespace korvane::demo {

namespace {

Reply ResultReply(const char* code, const std::string& message) {
    pugi::xml_document doc;
    auto root = doc.append_child("result");
    root.append_child("status").append_attribute("code") = code;
    if (!message.empty())
        root.append_child("messages").append_child("message").text() = message.c_str();
    return XmlReply(doc);
}

Reply UploadActivityLog(ServerState&, const httplib::Request& req) {
    if (!req.is_multipart_form_data() || !req.has_file("file"))
        return ResultReply("3", "No file was sent.");
    const httplib::MultipartFormData file = req.get_file_value("file");
    if (file.content.compare(0, 4, std::string("PK\x03\x04", 4)) != 0 || file.filename.size() < 5 ||
        file.filename.compare(file.filename.size() - 4, 4, ".zip") != 0)
        return ResultReply("3", "The file is no ZIP archive.");
    for (const char* field : {"action", "_action", "_mode", "_state", "username", "emailAddress"})
        if (!req.has_file(field))
            return ResultReply("3", std::string("Missing field ") + field + ".");
    if (req.get_file_value("username").content.empty())
        return ResultReply("3", "No user name.");
    if (req.get_header_value("User-Agent").rfind("Korvane_", 0) != 0)
        return ResultReply("3", "Unknown client.");
    return ResultReply("0", "");
}

} // namespace

EndPointTable HelpDeskEndPoints() {
    return {{"doUploadActivityLog", Access::Open, UploadActivityLog}};
}

} // namespace korvane::demo

#include "EndPoint.h"

#include "core/NumberText.h"

#include <httplib.h>

#include <sstream>

namespace korvane::demo {

std::string XmlText(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

Reply XmlReply(const pugi::xml_node& node, bool zippable) {
    return {200, XmlText(node), zippable};
}

Reply ErrorReply(int code, const std::string& message, int status) {
    pugi::xml_document doc;
    auto root = doc.append_child("error");
    root.append_attribute("code") = code;
    root.append_attribute("message") = message.c_str();
    return {status, XmlText(doc), false};
}

Reply OkReply() {
    pugi::xml_document doc;
    doc.append_child("ok");
    return XmlReply(doc);
}

Reply UnauthorizedReply() {
    return {401, "<html><body>Unauthorized</body></html>", false};
}

Reply NotFoundReply() {
    return {404, "Not found", false};
}

std::string CookieValue(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    std::istringstream in(header);
    std::string part;
    while (std::getline(in, part, ';')) {
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
    }
    return {};
}

namespace {

std::string Base64Decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        const auto pos = chars.find(c);
        if (pos == std::string::npos)
            break;
        value = (value << 6) + static_cast<int>(pos);
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((value >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

} // namespace

std::string BasicUser(const httplib::Request& req, std::string* password) {
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Basic ", 0) != 0)
        return {};
    const std::string decoded = Base64Decode(header.substr(6));
    const auto colon = decoded.find(':');
    if (password)
        *password = colon == std::string::npos ? "" : decoded.substr(colon + 1);
    return decoded.substr(0, colon);
}

int IntParam(const httplib::Request& req, const char* name, int fallback) {
    int value = fallback;
    TryParseInt(req.get_param_value(name), value);
    return value;
}

} // namespace korvane::demo

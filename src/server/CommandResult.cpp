#include "server/CommandResult.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>

namespace korvane {

namespace {

constexpr std::string_view Mask = "*****";

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

// The value that belongs to the name ending at nameEnd ("name=value", name="value", or
// <name ...>value</name>); false when the name has none (a word in a text).
bool ValueOfName(const std::string& text, size_t nameStart, size_t nameEnd, size_t& start, size_t& end) {
    size_t p = text.find_first_not_of(" \t", nameEnd);
    if (p != std::string::npos && text[p] == '=') {
        p = text.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos)
            return false;
        if (text[p] == '"' || text[p] == '\'') {
            start = p + 1;
            end = text.find(text[p], start);
        } else {
            start = p;
            end = text.find_first_of("&\"'<> \t\r\n", start);
        }
    } else if (nameStart > 0 && text[nameStart - 1] == '<') {
        p = text.find('>', nameEnd);
        if (p == std::string::npos || text[p - 1] == '/')
            return false;
        start = p + 1;
        end = text.find('<', start);
    } else {
        return false;
    }
    if (end == std::string::npos)
        end = text.size();
    return end > start;
}

bool IsSecretName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Session ids: the trading session's reply attribute, the mailbox's, and the cookie.
    return lower.find("password") != std::string::npos || lower == "session" || lower == "bmssi" ||
           lower == "ssi";
}

// Server replies hold secrets the request never sent (a user's "phone_password", a mailbox's
// session id): the values of secret-looking names are masked whatever they hold.
std::string MaskSecretNamedValues(const std::string& text) {
    std::string out;
    size_t copied = 0;
    for (size_t nameStart = 0; nameStart < text.size();) {
        if (!IsNameChar(text[nameStart])) {
            ++nameStart;
            continue;
        }
        size_t nameEnd = nameStart;
        while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
            ++nameEnd;
        size_t start = 0, end = 0;
        if (IsSecretName(std::string_view(text).substr(nameStart, nameEnd - nameStart)) &&
            ValueOfName(text, nameStart, nameEnd, start, end)) {
            out.append(text, copied, start - copied).append(Mask);
            copied = end;
            nameStart = end;
        } else {
            nameStart = nameEnd;
        }
    }
    return copied == 0 ? text : out.append(text, copied);
}

} // namespace

std::shared_ptr<TKOCommandResult> TKOCommandResult::Clone() const {
    auto copy = std::make_shared<TKOCommandResult>();
    copy->CommandName = CommandName;
    copy->RequestNumber = RequestNumber;
    copy->Socket = Socket;
    copy->Service = Service;
    copy->HttpStatus = HttpStatus;
    copy->StatusLine = StatusLine;
    copy->ErrorText = ErrorText;
    copy->TransportError = TransportError;
    copy->ServerError = ServerError;
    copy->ServerErrorCode = ServerErrorCode;
    copy->ServerErrorMessage = ServerErrorMessage;
    copy->Status = Status;
    copy->Url = Url;
    copy->UrlAndQuery = UrlAndQuery;
    copy->Reply = Reply;
    copy->XmlParsed = XmlParsed;
    copy->TimeoutUsed = TimeoutUsed;
    copy->Secrets = Secrets;
    if (const std::string text = DocumentText(); !text.empty())
        copy->Document.load_string(text.c_str());
    return copy;
}

std::string TKOCommandResult::DocumentText() const {
    if (!Document.document_element())
        return {};
    std::ostringstream out;
    Document.save(out, "  ");
    return out.str();
}

std::string TKOCommandResult::LoggedDocumentText() const {
    // A reply's own session id becomes a secret only as the main thread reads the reply.
    if (!PreparedLogText)
        return Masked(DocumentText());
    std::string out;
    AppendMasked(out, *PreparedLogText, Secrets);
    return out;
}

std::string TKOCommandResult::Masked(const std::string& text) const {
    std::string out = MaskSecretNamedValues(text);
    MaskFrom(out, 0, Secrets);
    return out;
}

void TKOCommandResult::AppendMasked(std::string& line, const std::string& text,
                                    const std::vector<std::string>& secrets) {
    const size_t from = line.size();
    line += text;
    MaskFrom(line, from, secrets);
}

void TKOCommandResult::MaskFrom(std::string& text, size_t from, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        if (secret.empty())
            continue;
        for (size_t pos = text.find(secret, from); pos != std::string::npos; pos = text.find(secret, pos + 5))
            text.replace(pos, secret.size(), "*****");
    }
}

} // namespace korvane

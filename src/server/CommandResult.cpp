#include "server/CommandResult.h"

#include <sstream>

namespace korvane {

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

std::string TKOCommandResult::Masked(const std::string& text) const {
    std::string out = text;
    for (const auto& secret : Secrets) {
        if (secret.empty())
            continue;
        for (size_t pos = out.find(secret); pos != std::string::npos; pos = out.find(secret, pos + 5))
            out.replace(pos, secret.size(), "*****");
    }
    return out;
}

} // namespace korvane

#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TService;

// What a request hands to its caller.
enum CommandResultStatus : uint8_t {
    crsNone = 0, // the request decided not to send
    crsSucceeded = 1,
    crsTimedOut = 2, // transient during failure handling; never delivered
    crsFailed = 3,
};

// Outcome of one server request: transfer facts, the reply and its parsed document. Filled by
// the request's thread and its main-thread steps; shared with the caller through a shared_ptr
// (the callback of an asynchronous request may keep it, a keep-alive request reuses one).
class TKOCommandResult {
public:
    std::string CommandName;
    int32_t RequestNumber = 0;
    std::string Socket;
    TService* Service = nullptr;
    int32_t HttpStatus = -1;
    std::string StatusLine;
    std::string ErrorText;
    int32_t TransportError = 0;
    bool ServerError = false;
    int32_t ServerErrorCode = 0;
    std::string ServerErrorMessage;
    CommandResultStatus Status = crsNone;
    std::string Url;
    std::string UrlAndQuery; // secrets already masked
    std::string Reply;
    TDateTime Sent = 0, Received = 0, Started = 0, Finished = 0;
    bool XmlParsed = false;
    pugi::xml_document Document;
    int32_t TimeoutUsed = 0;
    uint8_t OriginKind = 0;
    // Values (session ids) that must never reach a log in clear.
    std::vector<std::string> Secrets;

    // Deep copy without times and origin kind; the document is re-read from its text.
    std::shared_ptr<TKOCommandResult> Clone() const;
    // The document as text (empty without one).
    std::string DocumentText() const;
    // The document as the detailed log copies it, masked: made on the request's thread when the
    // log was on as the reply came (a poll's reply can be megabytes), else made now.
    std::string LoggedDocumentText() const;
    // That copy masked with the secrets known as it was made; shared, so that the logger thread
    // can mask it with later ones without a copy on the main thread.
    std::shared_ptr<const std::string> PreparedLogText;
    // `text` with every secret and every password-like value (of an attribute, element or query
    // parameter whose name holds "password" in any case) replaced by "*****", for logs.
    std::string Masked(const std::string& text) const;
    // Appends `text` to `line` with each of the secrets replaced by "*****" (how a prepared copy
    // is logged, on whichever thread).
    static void AppendMasked(std::string& line, const std::string& text,
                             const std::vector<std::string>& secrets);

private:
    static void MaskFrom(std::string& text, size_t from, const std::vector<std::string>& secrets);
};

using TKOCommandResultPtr = std::shared_ptr<TKOCommandResult>;

} // namespace korvane

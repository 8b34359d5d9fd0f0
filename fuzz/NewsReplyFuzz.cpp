// What the trading server answers about the news service, and the help desk's upload reply: each
// is read, and a news reply gives a page address that keeps its shape.
#include "fuzz/FuzzSupport.h"
#include "services/ActivityLogUpload.h"
#include "services/NewsAddress.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const std::string text(reinterpret_cast<const char*>(data), size);
    UploadReplyError(text);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        return 0;
    const std::optional<TNewsReply> reply = ReadNewsReply(doc.document_element());
    if (!reply)
        return 0;
    const std::string url = BuildNewsUrl(*reply, BuildTopicsQuery({"FRX", reply->Req}, reply->Req));
    // One query, no fragment, nothing that ends the address or a header.
    if (!url.empty() && (url.rfind("http://", 0) != 0 || url.find('#') != std::string::npos ||
                         url.find('?') != url.rfind('?') ||
                         url.find_first_of(" \r\n\t\"<>") != std::string::npos))
        __builtin_trap();
    return 0;
}

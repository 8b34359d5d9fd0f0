// Service-definition ("interface") and version documents as the server sends them.
#include "fuzz/FuzzSupport.h"
#include "server/EndPoints.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    korvane::EndPoints().LoadServiceDefinition(doc.document_element());
    korvane::EndPoints().LoadServerList(doc.document_element());
    return 0;
}

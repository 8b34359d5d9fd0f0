// A chart window's own drawing settings from a desktop file: any bytes load, or fail with the
// XML layer's or a number's error; none crashes.
#include "core/XMLUtils.h"
#include "fuzz/FuzzSupport.h"
#include "settings/ChartsPropertyHolder.h"

#include <pugixml.hpp>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TChartsPropertyHolder holder;
    try {
        holder.LoadFromXML(doc.document_element());
    } catch (const EXMLError&) {
        // The documented failure of a missing part.
    } catch (const std::invalid_argument&) {
        // A font attribute that is no number.
    }
    return 0;
}

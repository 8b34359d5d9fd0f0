// Indicator definition documents: read, expanded into their label and hint texts and written
// back. A read may report failure; it must not crash.
#include "fuzz/FuzzSupport.h"
#include "script/Signal.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    TSignal definition;
    definition.LoadFromXML(doc.document_element());
    definition.UpdateHintTexts();
    std::string name;
    LabelMaskNameClash(definition, name);
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("KOIndictor");
    definition.SaveToXML(root);
    TSignal copy;
    copy.LoadFromXML(root);
    return 0;
}

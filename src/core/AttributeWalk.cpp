#include "core/AttributeWalk.h"

namespace korvane::detail {

bool PugiRecordsReadable() {
    // Every link and text the walk reads, compared with what the accessors give for the same
    // document: a build of the parser that lays its records out otherwise fails at once.
    pugi::xml_document doc;
    if (!doc.load_string("<m a=\"1\" bc=\"\" d=\"x\"/>"))
        return false;
    const pugi::xml_node node = doc.document_element();
    const auto* element = reinterpret_cast<const TPugiNodeRecord*>(node.internal_object());
    if (!element || element->Name != node.name())
        return false;
    const TPugiAttributeRecord* record = element->FirstAttribute;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (record != reinterpret_cast<const TPugiAttributeRecord*>(a.internal_object()) ||
            record->Name != a.name() || record->Value != a.value())
            return false;
        record = record->Next;
    }
    return record == nullptr;
}

} // namespace korvane::detail

#pragma once
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvane {

// Helpers for readers that run per element of large documents (message batches, history): each
// question to an attribute is a call into the parser's library, so they ask as few as they can.

namespace detail {

// The parser's own records of an element and of an attribute as its usual build lays them out:
// the links and texts its accessors return. Read directly only once PugiRecordsReadable() has
// found them so in a document of its own; else every question goes through the accessors.
struct TPugiAttributeRecord {
    uintptr_t Header;
    const char* Name;
    const char* Value;
    const void* Previous;
    const TPugiAttributeRecord* Next;
};

struct TPugiNodeRecord {
    uintptr_t Header;
    const char* Name;
    const char* Value;
    const void* Parent;
    const void* FirstChild;
    const void* PreviousSibling;
    const void* NextSibling;
    const TPugiAttributeRecord* FirstAttribute;
};

// Whether the records above match the linked parser; found once per process.
bool PugiRecordsReadable();

} // namespace detail

// Calls f(place, name, value) for each attribute of the element in order, place counting from 0;
// name and value are the attribute's zero-ended texts, an absent value reading as empty. An
// attribute without a name (none of a reader's) is skipped but keeps its place.
template <class F> void ForEachAttribute(const pugi::xml_node& node, F&& f) {
    static const bool direct = detail::PugiRecordsReadable();
    if (direct) {
        const auto* element = reinterpret_cast<const detail::TPugiNodeRecord*>(node.internal_object());
        if (!element)
            return;
        size_t place = 0;
        for (const detail::TPugiAttributeRecord* a = element->FirstAttribute; a; a = a->Next, ++place) {
            const char* name = a->Name;
            if (name && *name != '\0')
                f(place, name, a->Value ? a->Value : "");
        }
        return;
    }
    size_t place = 0;
    for (pugi::xml_attribute a = node.first_attribute();; a = a.next_attribute(), ++place) {
        const char* name = a.name();
        if (*name == '\0') {
            if (!a)
                return;
            continue;
        }
        f(place, name, a.value());
    }
}

// Whether the zero-ended name is `known` (which holds no zero byte). Read byte by byte, so
// nothing past the name's end is read, and without measuring the name first.
inline bool SameName(const char* name, std::string_view known) {
    for (size_t i = 0; i < known.size(); ++i)
        if (name[i] != known[i])
            return false;
    return name[known.size()] == '\0';
}

} // namespace korvane

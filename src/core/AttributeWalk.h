#pragma once
#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace korvane {

// Helpers for readers that run per element of large documents (message batches, history): each
// question to an attribute is a call into the parser's library, so they ask as few as they can.

// Calls f(place, name, attribute) for each attribute of the element in order, place counting
// from 0. The end of the list reads as an empty name, so whether the attribute is there at all
// is asked only then.
template <class F> void ForEachAttribute(const pugi::xml_node& node, F&& f) {
    size_t place = 0;
    for (pugi::xml_attribute a = node.first_attribute();; a = a.next_attribute(), ++place) {
        const char* name = a.name();
        if (*name == '\0') {
            if (!a)
                return;
            continue; // an attribute without a name: none of a reader's
        }
        f(place, name, a);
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

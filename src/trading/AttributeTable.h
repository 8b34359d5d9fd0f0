#pragma once
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace korvane {

// Reads an element's attributes into a message's fields in one pass over the element, rather
// than one search by name per field. As with a search by name, the first attribute of a name
// wins and an absent one leaves its field as it was.
template <class M, class F, size_t N>
void ReadAttributes(const pugi::xml_node& node, M& message,
                    const std::pair<std::string_view, F M::*> (&fields)[N]) {
    static_assert(N <= 64, "one bit per field");
    uint64_t seen = 0;
    for (const pugi::xml_attribute& a : node.attributes()) {
        const std::string_view name = a.name();
        for (size_t i = 0; i < N; ++i) {
            if (name != fields[i].first)
                continue;
            const uint64_t bit = uint64_t{1} << i;
            if (!(seen & bit)) {
                seen |= bit;
                message.*(fields[i].second) = a.value();
            }
            break;
        }
    }
}

} // namespace korvane

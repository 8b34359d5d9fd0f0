/*
 * Converts an option-file attribute to a 32-bit integer, raising std::invalid_argument that names
 * the attribute when it is absent or quotes the text when it does not parse.
 */
#include "settings/XmlValues.h"

#include "core/XMLUtils.h"

#include <stdexcept>

namespace korvane {

int32_t AttrToInt(pugi::xml_attribute attr, const char* name) {
    if (!attr)
        throw std::invalid_argument(std::string("Missing attribute ") + name);
    int32_t value = 0;
    if (!VariantToInt(attr.value(), value))
        throw std::invalid_argument("'" + std::string(attr.value()) + "' is not a valid integer value");
    return value;
}

} // namespace korvane

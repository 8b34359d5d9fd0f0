#include "settings/XmlValues.h"

#include <charconv>
#include <stdexcept>

namespace korvane {

int32_t AttrToInt(pugi::xml_attribute attr, const char* name) {
    if (!attr)
        throw std::invalid_argument(std::string("Missing attribute ") + name);
    std::string_view text = attr.value();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("'" + std::string(attr.value()) + "' is not a valid integer value");
    return value;
}

std::string FloatToText(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

} // namespace korvane

#include "alerts/ScriptCaret.h"

#include <algorithm>

namespace korvane {

TScriptLineColumn ScriptOffsetToLineColumn(const std::string& text, int offset) {
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max(offset, 0)));
    TScriptLineColumn at;
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++at.Line;
            at.Column = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++at.Column; // a UTF-8 continuation byte is part of the character before it
        }
    }
    return at;
}

int LeadingBlankCount(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return static_cast<int>(first == std::string::npos ? text.size() : first);
}

} // namespace korvane

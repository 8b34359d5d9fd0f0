#pragma once
#include "settings/ColorConstants.h"

#include <pugixml.hpp>
#include <string>

namespace korvane {

// A font as the model keeps it: face name, size in points, the four styles, colour and
// character set. Widgets turn it into their own font at the boundary.
struct TFontDesc {
    std::string Name;
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;
    int Charset = 1; // the default character set

    bool operator==(const TFontDesc&) const = default;
};

// A font as the attributes "_name", "_size", "_color", "_fsBold", "_fsItalic", "_fsUnderline",
// "_fsStrikeOut" of an element (styles as 1 or 0).
void WriteFontAttributes(pugi::xml_node element, const TFontDesc& font);

// Reads those attributes back; does nothing when "_name" is absent. A style attribute equal
// to 1 sets the style, anything else clears it. Throws std::invalid_argument when "_size" or
// "_color" is missing or not a number; what was read before the failure stays in the font.
void ReadFontAttributes(pugi::xml_node element, TFontDesc& font);

} // namespace korvane

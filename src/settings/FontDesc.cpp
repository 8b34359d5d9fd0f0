/*
 * Writes a TFontDesc as attributes of one pugixml element and reads it back. Name, size and colour
 * are plain attributes. The four style flags use the StyleAttrs names: they are written as 1 or 0
 * and read back by comparing with "1".
 */
#include "settings/FontDesc.h"

#include "settings/XmlValues.h"

namespace korvane {

namespace {
const char* const StyleAttrs[4] = {"_fsBold", "_fsItalic", "_fsUnderline", "_fsStrikeOut"};
}

void WriteFontAttributes(pugi::xml_node element, const TFontDesc& font) {
    element.append_attribute("_name") = font.Name.c_str();
    element.append_attribute("_size") = font.Size;
    element.append_attribute("_color") = font.Color;
    // The order matches StyleAttrs and the pointer array in ReadFontAttributes, so index i ties
    // each attribute name to its field.
    const bool styles[4] = {font.Bold, font.Italic, font.Underline, font.StrikeOut};
    for (int i = 0; i < 4; ++i)
        element.append_attribute(StyleAttrs[i]) = styles[i] ? 1 : 0;
}

void ReadFontAttributes(pugi::xml_node element, TFontDesc& font) {
    pugi::xml_attribute name = element.attribute("_name");
    if (!name)
        return;
    font.Name = name.value();
    font.Size = AttrToInt(element.attribute("_size"), "_size");
    font.Color = AttrToInt(element.attribute("_color"), "_color");
    bool* styles[4] = {&font.Bold, &font.Italic, &font.Underline, &font.StrikeOut};
    for (int i = 0; i < 4; ++i)
        *styles[i] = std::string_view(element.attribute(StyleAttrs[i]).value()) == "1";
}

} // namespace korvane

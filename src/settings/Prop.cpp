#include "settings/Prop.h"

#include "settings/XmlValues.h"

#include <algorithm>
#include <charconv>
#include <strings.h>

namespace korvane {

namespace {

pugi::xml_node SetValueAttr(pugi::xml_node element, const char* text) {
    element.append_attribute("value") = text;
    return element;
}

// "1.5" and "1,5" alike; false when the text is not a number.
bool ParseFloatAnySep(std::string text, double& out) {
    std::replace(text.begin(), text.end(), ',', '.');
    auto first = text.find_first_not_of(' ');
    auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    const char* b = text.data() + first;
    const char* e = text.data() + last + 1;
    if (*b == '+')
        ++b;
    auto [end, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && end == e;
}

} // namespace

void TcolorDef::LoadFromXML(pugi::xml_node element) {
    if (pugi::xml_attribute a = element.attribute("value"))
        SetValue(AttrToInt(a, "value"));
}

void TcolorDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, std::to_string(Value()).c_str());
}

void TintDef::LoadFromXML(pugi::xml_node element) {
    try {
        if (pugi::xml_attribute a = element.attribute("value"))
            SetValue(AttrToInt(a, "value"));
    } catch (...) {
        // a bad value keeps the old one
    }
}

void TintDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, std::to_string(Value()).c_str());
}

void TfloatDef::LoadFromXML(pugi::xml_node element) {
    double v = 0;
    if (ParseFloatAnySep(element.attribute("value").value(), v))
        SetValue(v);
}

void TfloatDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, FloatToText(Value()).c_str());
}

void TstringDef::LoadFromXML(pugi::xml_node element) {
    if (pugi::xml_attribute a = element.attribute("value"))
        SetValue(a.value());
}

void TstringDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, Value().c_str());
}

void TboolDef::LoadFromXML(pugi::xml_node element) {
    if (pugi::xml_attribute a = element.attribute("value"))
        SetValue(AttrToInt(a, "value") != 0);
}

void TboolDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, Value() ? "1" : "0");
}

void TfontDef::LoadFromXML(pugi::xml_node element) {
    try {
        ReadFontAttributes(element, font_);
        edited_ = font_;
    } catch (...) {
        // what was read so far stays; the edited font is not brought up to date
    }
}

void TfontDef::SaveToXML(pugi::xml_node element) const {
    WriteFontAttributes(element, font_);
}

void TStringListDef::LoadFromXML(pugi::xml_node element) {
    Items.clear();
    for (pugi::xml_attribute a : element.attributes())
        if (strncasecmp(a.name(), "String", 6) == 0)
            Items.push_back(a.value());
}

void TStringListDef::SaveToXML(pugi::xml_node element) const {
    for (size_t i = 0; i < Items.size(); ++i)
        element.append_attribute(("String" + std::to_string(i)).c_str()) = Items[i].c_str();
}

} // namespace korvane

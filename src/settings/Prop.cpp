/*
 * Reads and writes each option kind in two forms: values of an open registry key, named after the
 * owning tree node, and attributes of the XML element the tree writes for that node. Reads take
 * only what is present, so a missing value keeps the old one. Plain kinds load through SetValue,
 * which sets the current and edited copy together. Floats travel as text with "." and are read
 * with either mark; a font spreads over one registry value per field, and a string list over
 * String0, String1, … attributes.
 */
#include "settings/Prop.h"

#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "platform/Registry.h"
#include "settings/TreePrList.h"
#include "settings/XmlValues.h"

#include <algorithm>
#include <strings.h>

namespace korvane {

namespace {

// Appends rather than replaces: each SaveToXML calls it once, on the element
// TtreePrList::SaveToXML has just created, so one "value" attribute results.
pugi::xml_node SetValueAttr(pugi::xml_node element, const char* text) {
    element.append_attribute("value") = text;
    return element;
}

} // namespace

// A property not yet added to a tree has no owner, and its registry values get an empty name.
std::string Tprop::ValueName() const {
    return owner_ ? owner_->Name() : std::string();
}

void TcolorDef::SaveToRegistry(TRegistry& reg) const {
    reg.WriteInteger(ValueName(), Value());
}
void TcolorDef::LoadFromRegistry(TRegistry& reg) {
    if (reg.ValueExists(ValueName()))
        SetValue(reg.ReadInteger(ValueName()));
}

void TintDef::SaveToRegistry(TRegistry& reg) const {
    reg.WriteInteger(ValueName(), Value());
}
void TintDef::LoadFromRegistry(TRegistry& reg) {
    if (reg.ValueExists(ValueName()))
        SetValue(reg.ReadInteger(ValueName()));
}

void TboolDef::SaveToRegistry(TRegistry& reg) const {
    reg.WriteInteger(ValueName(), Value() ? 1 : 0);
}
void TboolDef::LoadFromRegistry(TRegistry& reg) {
    // Stored as 1 or 0, but any non-zero integer reads back as true.
    if (reg.ValueExists(ValueName()))
        SetValue(reg.ReadInteger(ValueName()) != 0);
}

void TstringDef::SaveToRegistry(TRegistry& reg) const {
    reg.WriteString(ValueName(), Value());
}
void TstringDef::LoadFromRegistry(TRegistry& reg) {
    if (reg.ValueExists(ValueName()))
        SetValue(reg.ReadString(ValueName()));
}

// The registry stand-in has no floating-point type: the number goes as its "." text.
void TfloatDef::SaveToRegistry(TRegistry& reg) const {
    reg.WriteString(ValueName(), FloatTextWithPoint(FloatToStr(Value())));
}
void TfloatDef::LoadFromRegistry(TRegistry& reg) {
    if (reg.ValueExists(ValueName()))
        SetValue(StrToFloatAnySep(reg.ReadString(ValueName())));
}

namespace {
// Paired by index with the style arrays in both font registry methods; reordering one without the
// others would swap styles.
const char* const FontStyleSuffixes[4] = {"_fsBold", "_fsItalic", "_fsUnderline", "_fsStrikeOut"};
}

void TfontDef::SaveToRegistry(TRegistry& reg) const {
    const std::string n = ValueName();
    reg.WriteString(n + "_name", font_.Name);
    reg.WriteInteger(n + "_size", font_.Size);
    reg.WriteInteger(n + "_color", font_.Color);
    const bool styles[4] = {font_.Bold, font_.Italic, font_.Underline, font_.StrikeOut};
    for (int i = 0; i < 4; ++i)
        reg.WriteInteger(n + FontStyleSuffixes[i], styles[i] ? 1 : 0);
}

void TfontDef::LoadFromRegistry(TRegistry& reg) {
    const std::string n = ValueName();
    if (reg.ValueExists(n + "_name"))
        font_.Name = reg.ReadString(n + "_name");
    if (reg.ValueExists(n + "_size"))
        font_.Size = reg.ReadInteger(n + "_size");
    if (reg.ValueExists(n + "_color"))
        font_.Color = reg.ReadInteger(n + "_color");
    bool* styles[4] = {&font_.Bold, &font_.Italic, &font_.Underline, &font_.StrikeOut};
    // A style is set only by a stored 1; any other stored number clears it, unlike TboolDef, which
    // takes any non-zero value.
    for (int i = 0; i < 4; ++i)
        if (reg.ValueExists(n + FontStyleSuffixes[i]))
            *styles[i] = reg.ReadInteger(n + FontStyleSuffixes[i]) == 1;
    // The edited font follows the loaded one, so a pending dialog edit is dropped and Cancel keeps
    // the loaded font.
    edited_ = font_;
}

void TcolorDef::LoadFromXML(pugi::xml_node element) {
    // Unlike TintDef there is no catch here: a bad number reaches TtreePrList::LoadFromXML, which
    // turns it into EpropException, and the enclosing element's loop logs it and goes on.
    if (pugi::xml_attribute a = element.attribute("value"))
        SetValue(AttrToInt(a, "value"));
}

void TcolorDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, std::to_string(Value()).c_str());
}

void TintDef::LoadFromXML(pugi::xml_node element) {
    // The failure is logged here, so the tree's loader sees the element as read and raises nothing
    // for it.
    try {
        if (pugi::xml_attribute a = element.attribute("value"))
            SetValue(AttrToInt(a, "value"));
    } catch (const std::exception& e) {
        LogFailure("TintDef.LoadFromXML", e); // a bad value keeps the old one
    }
}

void TintDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, std::to_string(Value()).c_str());
}

void TfloatDef::LoadFromXML(pugi::xml_node element) {
    try {
        SetValue(StrToFloatAnySep(element.attribute("value").value()));
    } catch (const std::exception&) {
        // An absent or bad value keeps the old one: options files often leave values out.
    }
}

void TfloatDef::SaveToXML(pugi::xml_node element) const {
    SetValueAttr(element, FloatTextWithPoint(FloatToStr(Value())).c_str());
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
    } catch (const std::exception& e) {
        // What was read so far stays; the edited font is not brought up to date.
        LogFailure("TfontDef.LoadFromXML", e);
    }
}

void TfontDef::SaveToXML(pugi::xml_node element) const {
    WriteFontAttributes(element, font_);
}

void TStringListDef::LoadFromXML(pugi::xml_node element) {
    // Cleared first, so an element with no String attributes empties the list. Order is the file's
    // attribute order, not the number in the name: String10 written before String2 stays first.
    Items.clear();
    for (pugi::xml_attribute a : element.attributes())
        if (strncasecmp(a.name(), "String", 6) == 0)
            Items.push_back(a.value());
}

void TStringListDef::SaveToXML(pugi::xml_node element) const {
    // Numbered by position from 0, so a list read from String3 and String7 is saved back as
    // String0 and String1.
    for (size_t i = 0; i < Items.size(); ++i)
        element.append_attribute(("String" + std::to_string(i)).c_str()) = Items[i].c_str();
}

} // namespace korvane

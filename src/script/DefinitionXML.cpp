/*
 * Reads and writes attributes and "TXT" child text on pugixml nodes for definition files. A
 * required attribute that is missing or does not parse becomes an XML error through RaiseXMLError.
 * The required readers all go through OptionalAttr, so presence is checked before any parse. The
 * writers append new attributes and children and do not replace existing ones.
 */
#include "script/DefinitionXML.h"

#include "core/NumberText.h"
#include "core/XMLUtils.h"
#include "platform/TextCase.h"

namespace korvane {

namespace {
const char* const kReadError = "Attribute read error.";
}

// An attribute that is present but empty still returns true, with empty text; when the attribute
// is absent, text is left untouched.
bool OptionalAttr(const pugi::xml_node& node, const char* name, std::string& text) {
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return false;
    text = attr.value();
    return true;
}

std::string RequiredAttr(const pugi::xml_node& node, const char* name) {
    std::string text;
    if (!OptionalAttr(node, name, text))
        RaiseXMLError(kReadError);
    return text;
}

int32_t RequiredIntAttr(const pugi::xml_node& node, const char* name) {
    int32_t value = 0;
    if (!VariantToInt(RequiredAttr(node, name), value))
        RaiseXMLError(kReadError);
    return value;
}

double RequiredFloatAttr(const pugi::xml_node& node, const char* name) {
    double value = 0;
    if (!TryParseFloat(RequiredAttr(node, name), value))
        RaiseXMLError(kReadError);
    return value;
}

// Words are tried before numbers, so "TRUE" or "false" match in any letter case. Otherwise "0" or
// "0.0" gives false, and "2" or "-1" gives true.
bool BoolFromText(const std::string& text) {
    if (SameText(text, "True"))
        return true;
    if (SameText(text, "False"))
        return false;
    double number = 0;
    if (!TryParseFloat(text, number))
        RaiseXMLError(kReadError);
    return number != 0.0;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

std::string ChildText(const pugi::xml_node& node, const char* child) {
    // pugixml's null nodes let each step run on a missing element, and the final text of a null
    // node is empty.
    return node.child(child).child("TXT").text().get();
}

void AppendChildText(pugi::xml_node& node, const char* child, const std::string& text) {
    node.append_child(child).append_child("TXT").text().set(text.c_str());
}

// append_attribute adds without looking for an existing name, so two calls with one name leave two
// attributes.
void SetAttr(pugi::xml_node& node, const char* name, const std::string& value) {
    node.append_attribute(name).set_value(value.c_str());
}

} // namespace korvane

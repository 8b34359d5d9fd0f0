#include "core/XMLUtils.h"

#include "core/NumberText.h"

namespace korvane {

namespace {

const char* const AttributeReadError = "Attribute read error.";

void AssertNode(const pugi::xml_node& node) {
    if (!node)
        throw std::logic_error("Assertion failed: nil XML node (XMLUtils)");
}

} // namespace

std::unique_ptr<pugi::xml_document> NewXMLDocument() {
    return std::make_unique<pugi::xml_document>();
}

void RaiseXMLError(const std::string& message) {
    throw EXMLError(message);
}

bool VariantToInt(std::string_view value, int32_t& out) {
    out = 0;
    return TryParseInt(value, out);
}

bool TryReadAttr(const pugi::xml_node& node, const char* name, std::string& text) {
    AssertNode(node);
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return false;
    text = attr.value();
    return true;
}

int32_t ReadIntAttrDef(const pugi::xml_node& node, const char* name, int32_t def) {
    std::string text;
    int32_t v = 0;
    if (!TryReadAttr(node, name, text) || !VariantToInt(text, v))
        return def;
    return v;
}

void ReadAttrDef(const pugi::xml_node& node, const char* name, const std::string& def, std::string& text) {
    if (!TryReadAttr(node, name, text))
        text = def;
}

int32_t ReadIntAttr(const pugi::xml_node& node, const char* name) {
    std::string text;
    int32_t v = 0;
    if (!TryReadAttr(node, name, text) || !VariantToInt(text, v))
        RaiseXMLError(AttributeReadError);
    return v;
}

void ReadAttr(const pugi::xml_node& node, const char* name, std::string& text) {
    if (!TryReadAttr(node, name, text))
        RaiseXMLError(AttributeReadError);
}

void WriteAttr(pugi::xml_node& node, const char* name, const std::string& text) {
    AssertNode(node);
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(text.c_str());
}

void WriteIntAttr(pugi::xml_node& node, const char* name, int32_t value) {
    WriteAttr(node, name, std::to_string(value));
}

} // namespace korvane

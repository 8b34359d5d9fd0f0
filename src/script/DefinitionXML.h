#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace korvane {

// Attribute access shared by the definition readers and writers. A missing element reads as an
// empty one (no attributes, no children, empty text). Required reads raise EXMLError.

// True and the text when the attribute is present.
bool OptionalAttr(const pugi::xml_node& node, const char* name, std::string& text);
std::string RequiredAttr(const pugi::xml_node& node, const char* name);
int32_t RequiredIntAttr(const pugi::xml_node& node, const char* name);
// Accepts "." or "," as the decimal mark.
double RequiredFloatAttr(const pugi::xml_node& node, const char* name);

// "True"/"False" in any letter case, or a number (0 is false); EXMLError otherwise.
bool BoolFromText(const std::string& text);
const char* BoolText(bool value); // "True" / "False"

// The text of node/child/"TXT", empty when any of them is missing.
std::string ChildText(const pugi::xml_node& node, const char* child);
// Appends child/"TXT" holding the text.
void AppendChildText(pugi::xml_node& node, const char* child, const std::string& text);
void SetAttr(pugi::xml_node& node, const char* name, const std::string& value);

} // namespace korvane

#pragma once
#include <pugixml.hpp>

namespace korvane {

// Real attributes of stored chart objects: written with "." whatever the locale, read with
// "." or ","; a missing or malformed attribute raises (EXMLError, std::invalid_argument).
void WriteFloatAttr(pugi::xml_node node, const char* name, double value);
double ReadFloatAttr(const pugi::xml_node& node, const char* name);

} // namespace korvane

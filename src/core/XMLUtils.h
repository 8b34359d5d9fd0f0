#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane {

// Typed attribute readers and writers over pugixml shared by the system's XML code.
// Free functions, callable from any thread on nodes the caller owns. Strict readers throw
// EXMLError "Attribute read error."; a null node throws std::logic_error (a caller bug).

class EXMLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new empty document; pugixml indents nodes when it is saved with the default format.
std::unique_ptr<pugi::xml_document> NewXMLDocument();

[[noreturn]] void RaiseXMLError(const std::string& message);

// A decimal signed 32-bit integer (optional sign, nothing else). False and out 0 otherwise.
bool VariantToInt(std::string_view value, int32_t& out);

bool TryReadAttr(const pugi::xml_node& node, const char* name, std::string& text);
int32_t ReadIntAttrDef(const pugi::xml_node& node, const char* name, int32_t def);
void ReadAttrDef(const pugi::xml_node& node, const char* name, const std::string& def, std::string& text);
int32_t ReadIntAttr(const pugi::xml_node& node, const char* name);
void ReadAttr(const pugi::xml_node& node, const char* name, std::string& text);
void WriteAttr(pugi::xml_node& node, const char* name, const std::string& text);
void WriteIntAttr(pugi::xml_node& node, const char* name, int32_t value);

} // namespace korvane

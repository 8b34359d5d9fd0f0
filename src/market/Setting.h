#pragma once
#include <pugixml.hpp>

#include <string>

namespace korvane {

// One named server setting with its scope (scope type and the id of the object it applies to)
// and the value it had before its last change. Owned by the settings container; main thread.
class TSetting {
public:
    std::string Name;
    std::string Type;     // scope type; lookups know "0" and "1"
    std::string SystemId; // the object the setting applies to, e.g. an account id
    std::string Value;
    std::string PreviousValue;

    // Reads "name", "type", "system_id" and "value" (absent ones read as empty) when the node is
    // a "setting"; the previous value becomes the value.
    void LoadFromXML(const pugi::xml_node& node);

    const std::string& AsString() const { return Value; }
    int AsInteger() const;               // 0 when the value is not an integer
    double AsFloat(double def) const;    // either decimal mark
    int AsIntDef(int def) const;         // the default when empty or not an integer
    int PreviousAsIntDef(int def) const; // the default when the value is empty
};

} // namespace korvane

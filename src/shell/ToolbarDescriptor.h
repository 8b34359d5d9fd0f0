#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// Where one remembered toolbar sits, as its element in a desktop node stores it.
struct TToolbarPlace {
    std::string Dock; // the dock's name; empty when floating ("#" in the file)
    int32_t DockMode = 0;
    int32_t DockPos = 0;
    int32_t DockRow = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    bool Floating = false;
    int32_t FloatingX = 0;
    int32_t FloatingY = 0;
    bool Visible = true;
    bool operator==(const TToolbarPlace&) const = default;
};

// The four chart-toolbar visibility flags the element carries.
struct TToolbarFlags {
    bool Drawing = true;
    bool Zoom = true;
    bool Interval = true;
    bool ChartType = true;
    bool operator==(const TToolbarFlags&) const = default;
};

using TToolbarPlaces = std::vector<std::pair<std::string, TToolbarPlace>>; // by toolbar name

// Writes the "Toolbars" element with the flags and one child per toolbar, in order.
void WriteToolbarPlaces(pugi::xml_node parent, const TToolbarFlags& flags, const TToolbarPlaces& places);
// Reads the "Toolbars" element of the parent into the flags present and the places of the named
// toolbars that have an element (others keep theirs); false when there is no element. A value
// that is not a number raises EXMLError.
bool ReadToolbarPlaces(const pugi::xml_node& parent, TToolbarFlags& flags, TToolbarPlaces& places);

} // namespace korvane

/*
 * Writes and reads toolbar visibility flags and toolbar places as one "Toolbars" XML element. Both
 * directions walk the same two tables of attribute names and member pointers, so a field added to
 * a table is written and read in the same order. Reading overwrites only the flags whose attribute
 * is present and only the places whose toolbar has a child element, so the values the caller
 * passes in act as defaults.
 */
#include "shell/ToolbarDescriptor.h"

#include "core/XMLUtils.h"

namespace korvane {

namespace {

// Written in place of an empty dock name and turned back into an empty name on read, so the file's
// "dock" attribute is never blank.
constexpr const char* NoDock = "#";

struct TFlagAttr {
    const char* name;
    bool TToolbarFlags::*field;
};

// Each entry ties an attribute name to a pointer-to-member, so one row covers both the write and
// the read of that flag.
constexpr TFlagAttr FlagAttrs[] = {{"drawingTBToolbar_Visible", &TToolbarFlags::Drawing},
                                   {"chartTBToolbar_Visible", &TToolbarFlags::Zoom},
                                   {"IntervalToolbarVisible", &TToolbarFlags::Interval},
                                   {"ChartTypeToolbarVisible", &TToolbarFlags::ChartType}};

struct TIntAttr {
    const char* name;
    int32_t TToolbarPlace::*field;
};

// File order; "DocmMode" and "Heigth" are spelled as the files have them.
constexpr TIntAttr IntAttrs[] = {{"DocmMode", &TToolbarPlace::DockMode},
                                 {"DockPos", &TToolbarPlace::DockPos},
                                 {"DockRow", &TToolbarPlace::DockRow},
                                 {"Width", &TToolbarPlace::Width},
                                 {"Heigth", &TToolbarPlace::Height},
                                 {"Left", &TToolbarPlace::Left},
                                 {"Top", &TToolbarPlace::Top}};

// Any nonzero integer counts as true: "2" reads as true and "0" as false.
bool ReadBool(const pugi::xml_node& node, const char* name) {
    return ReadIntAttr(node, name) != 0;
}

} // namespace

// append_child adds a new "Toolbars" element on every call; the reader's child() takes only the
// first one.
void WriteToolbarPlaces(pugi::xml_node parent, const TToolbarFlags& flags, const TToolbarPlaces& places) {
    pugi::xml_node element = parent.append_child("Toolbars");
    for (const TFlagAttr& f : FlagAttrs)
        WriteIntAttr(element, f.name, flags.*f.field ? 1 : 0);
    for (const auto& [name, place] : places) {
        pugi::xml_node node = element.append_child(name.c_str());
        WriteAttr(node, "dock", place.Dock.empty() ? NoDock : place.Dock);
        for (const TIntAttr& a : IntAttrs)
            WriteIntAttr(node, a.name, place.*a.field);
        WriteIntAttr(node, "Flow", place.Floating ? 1 : 0);
        WriteIntAttr(node, "position_x", place.FloatingX);
        WriteIntAttr(node, "position_y", place.FloatingY);
        WriteIntAttr(node, "visible", place.Visible ? 1 : 0);
    }
}

bool ReadToolbarPlaces(const pugi::xml_node& parent, TToolbarFlags& flags, TToolbarPlaces& places) {
    const pugi::xml_node element = parent.child("Toolbars");
    if (!element)
        return false;
    // A flag whose attribute is absent keeps the caller's value, which is true by default.
    for (const TFlagAttr& f : FlagAttrs)
        if (element.attribute(f.name))
            flags.*f.field = ReadBool(element, f.name);
    // Walks the caller's names rather than the file's children, so elements for toolbars not in
    // the list are ignored.
    for (auto& [name, place] : places) {
        const pugi::xml_node node = element.child(name.c_str());
        if (!node)
            continue;
        // A missing "dock" attribute reads as an empty string, which means no dock.
        place.Dock = node.attribute("dock").value();
        if (place.Dock == NoDock)
            place.Dock.clear();
        // Once the element exists, every integer field is read from it; none keeps the caller's
        // value.
        for (const TIntAttr& a : IntAttrs)
            place.*a.field = ReadIntAttr(node, a.name);
        place.Floating = ReadBool(node, "Flow");
        place.FloatingX = ReadIntAttr(node, "position_x");
        place.FloatingY = ReadIntAttr(node, "position_y");
        place.Visible = ReadBool(node, "visible");
    }
    return true;
}

} // namespace korvane

/*
 * Writes and reads the desktop XML's root and window nodes with pugixml. InitDesktopDocument
 * clears the document and stamps the root with the marker and build that IsValidDesktopDocument
 * later demands. AppendWindowNode writes a window's head attributes and WritePlacementTail its
 * placement; a single table of attribute names and member pointers drives both writing and
 * reading. Reading has two forms: nodes with wp_ attributes give back their stored placement, and
 * older nodes without them get one built from WindowState and their bounds.
 */
#include "shell/DesktopFile.h"

#include "core/XMLUtils.h"

#include <cstring>

namespace korvane {

pugi::xml_node InitDesktopDocument(pugi::xml_document& doc) {
    // reset drops every existing node, so a reused document starts empty.
    doc.reset();
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node root = doc.append_child(DesktopRootName);
    WriteAttr(root, "MagicCode", DesktopMagicCode);
    WriteIntAttr(root, "ProgramBuild", DesktopProgramBuild);
    return root;
}

bool IsValidDesktopDocument(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    std::string magic;
    if (!TryReadAttr(root, "MagicCode", magic) || magic != DesktopMagicCode)
        return false;
    int32_t build = 0;
    // A ProgramBuild attribute that is missing or not a number fails, as does any build other than
    // this one.
    return VariantToInt(root.attribute("ProgramBuild").value(), build) && build == DesktopProgramBuild;
}

pugi::xml_node AppendWindowNode(pugi::xml_node parent, const TWindowNodeHead& head) {
    pugi::xml_node node = parent.append_child("Window");
    WriteAttr(node, "WindowCaption", head.Caption);
    WriteAttr(node, "WindowType", head.ClassName);
    WriteIntAttr(node, "WindowTop", head.Bounds.Top);
    WriteIntAttr(node, "WindowLeft", head.Bounds.Left);
    WriteIntAttr(node, "WindowHeight", head.Bounds.Height);
    WriteIntAttr(node, "WindowWidth", head.Bounds.Width);
    WriteIntAttr(node, "WindowState", static_cast<int32_t>(head.State));
    return node;
}

namespace {

// Pairs an attribute name with a member pointer, so one table serves writing and reading in the
// same order.
struct TPlacementField {
    const char* name;
    int32_t TWindowPlacementRec::*field;
};

// The order here is the order in which the wp_ attributes are written after any extension
// attributes.
constexpr TPlacementField PlacementFields[] = {
    {"wp_length", &TWindowPlacementRec::length},
    {"wp_flags", &TWindowPlacementRec::flags},
    {"wp_showCmd", &TWindowPlacementRec::showCmd},
    {"wp_ptMinPositionX", &TWindowPlacementRec::ptMinPositionX},
    {"wp_ptMinPositionY", &TWindowPlacementRec::ptMinPositionY},
    {"wp_ptMaxPositionX", &TWindowPlacementRec::ptMaxPositionX},
    {"wp_ptMaxPositionY", &TWindowPlacementRec::ptMaxPositionY},
    {"wp_rcNormalPositionLeft", &TWindowPlacementRec::rcNormalPositionLeft},
    {"wp_rcNormalPositionTop", &TWindowPlacementRec::rcNormalPositionTop},
    {"wp_rcNormalPositionRight", &TWindowPlacementRec::rcNormalPositionRight},
    {"wp_rcNormalPositionBottom", &TWindowPlacementRec::rcNormalPositionBottom},
};

} // namespace

void WritePlacementTail(pugi::xml_node node, const TWindowPlacementRec& placement, bool open) {
    for (const auto& f : PlacementFields)
        WriteIntAttr(node, f.name, placement.*f.field);
    WriteAttr(node, "Visible", open ? "YES" : "NO");
}

TNodePlacement ReadNodePlacement(const pugi::xml_node& node, int maxPositionX, int maxPositionY) {
    TNodePlacement out;
    TWindowPlacementRec& p = out.Placement;
    // A wp_length attribute marks the newer node form; then every wp_ attribute is read from the
    // node.
    if (node.attribute("wp_length")) {
        for (const auto& f : PlacementFields)
            p.*f.field = ReadIntAttr(node, f.name);
        // A stored maximized coordinate of -1, the record's default, becomes 100.
        if (p.ptMaxPositionX == -1)
            p.ptMaxPositionX = 100;
        if (p.ptMaxPositionY == -1)
            p.ptMaxPositionY = 100;
        // Minimized: the stored normal rectangle is set aside to restore later, and the normal
        // rectangle becomes a 5 by 5 box at the minimized position with flags 1. For example,
        // normal 10,20 to 110,220 is remembered as left 10, top 20, width 100, height 200.
        if (p.showCmd == 2) {
            out.RestoreNormalRect = true;
            out.NormalRect = {p.rcNormalPositionLeft, p.rcNormalPositionTop,
                              p.rcNormalPositionRight - p.rcNormalPositionLeft,
                              p.rcNormalPositionBottom - p.rcNormalPositionTop};
            p.flags = 1;
            p.rcNormalPositionLeft = p.ptMinPositionX;
            p.rcNormalPositionTop = p.ptMinPositionY;
            p.rcNormalPositionRight = p.ptMinPositionX + 5;
            p.rcNormalPositionBottom = p.ptMinPositionY + 5;
        }
        const pugi::xml_attribute visible = node.attribute("Visible");
        // A missing Visible attribute keeps the window shown; any value except exactly YES hides
        // it.
        if (visible && std::strcmp(visible.value(), "YES") != 0) {
            p.showCmd = 0;
            out.Hidden = true;
        }
        return out;
    }
    const int32_t state = ReadIntAttrDef(node, "WindowState", 0);
    // Older nodes map WindowState 0, 1, 2 to show command 1, 2, 3; any other value gives show
    // command 0.
    p.showCmd = state >= 0 && state <= 2 ? state + 1 : 0;
    p.ptMaxPositionX = maxPositionX;
    p.ptMaxPositionY = maxPositionY;
    const int32_t left = ReadIntAttr(node, "WindowLeft");
    const int32_t top = ReadIntAttr(node, "WindowTop");
    p.rcNormalPositionLeft = left;
    p.rcNormalPositionTop = top;
    // Right and bottom come from width and height: left 10 with width 300 gives right 310.
    p.rcNormalPositionRight = left + ReadIntAttr(node, "WindowWidth");
    p.rcNormalPositionBottom = top + ReadIntAttr(node, "WindowHeight");
    return out;
}

} // namespace korvane

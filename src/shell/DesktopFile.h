#pragma once
#include "core/GlobalVar.h"
#include "shell/WindowGeometry.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace korvane {

// The desktop file: an XML document holding the placement of every managed window and the
// parts of other components. These helpers write and read its root and its "Window" nodes;
// pure functions, any thread, on documents the caller owns.

inline constexpr const char* DesktopRootName = "PandrixDoc";
inline constexpr const char* DesktopMagicCode = "KorvaneDesktop-01"; // 17 characters
inline constexpr const char* NavigatorWindowType = "TLeftToolWindow";
inline constexpr const char* ChartWindowType = "TGraphBase_Window";
inline constexpr const char* WebToolsWindowType = "TWebToolsWindow";

// A new document with the desktop root and its two marker attributes.
pugi::xml_node InitDesktopDocument(pugi::xml_document& doc);
// The root carries this program's marker and build.
bool IsValidDesktopDocument(const pugi::xml_document& doc);

enum class TWindowShowState : uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };

// The 44-byte placement record a window node stores: show command 0 hidden, 1 normal,
// 2 minimized, 3 maximized; flags 1 = use the stored minimized position.
struct TWindowPlacementRec {
    int32_t length = 44;
    int32_t flags = 0;
    int32_t showCmd = 1;
    int32_t ptMinPositionX = -1;
    int32_t ptMinPositionY = -1;
    int32_t ptMaxPositionX = -1;
    int32_t ptMaxPositionY = -1;
    int32_t rcNormalPositionLeft = 0;
    int32_t rcNormalPositionTop = 0;
    int32_t rcNormalPositionRight = 0;
    int32_t rcNormalPositionBottom = 0;
    bool operator==(const TWindowPlacementRec&) const = default;
};

// What a window tells about itself for its node.
struct TWindowNodeHead {
    std::string Caption;
    std::string ClassName;
    TWinRect Bounds;
    TWindowShowState State = TWindowShowState::Normal;
};

// Adds a "Window" child with the caption, type, bounds and state attributes, in file order.
pugi::xml_node AppendWindowNode(pugi::xml_node parent, const TWindowNodeHead& head);
// Appends the eleven "wp_" attributes and "Visible" (after any extension attributes).
void WritePlacementTail(pugi::xml_node node, const TWindowPlacementRec& placement, bool open);

// How a window node wants its window placed.
struct TNodePlacement {
    TWindowPlacementRec Placement;
    bool Hidden = false;            // "Visible" present and not "YES"
    bool RestoreNormalRect = false; // minimized: put the remembered normal rectangle back afterwards
    TWinRect NormalRect;            // the rectangle to put back
};

// Reads the placement of a node; `maxPosition` is the maximized position older nodes get (the
// navigator's right edge, the work area's top). A placement attribute missing or not a number
// raises EXMLError.
TNodePlacement ReadNodePlacement(const pugi::xml_node& node, int maxPositionX, int maxPositionY);

} // namespace korvane

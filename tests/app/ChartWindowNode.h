#pragma once
// A EUR/USD chart window opened from its desktop node, as a desktop opens it after the login.
#include "TerminalFixture.h"
#include "chartwin/ChartWindow.h"
#include "core/XMLUtils.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <pugixml.hpp>

namespace korvane::test {

// Null when the window manager made no chart of the node. The side is written as given ("b"
// tests the reader's case rule).
inline TGraphBase_Window* OpenChartFromNode(int32_t interval, const char* side) {
    pugi::xml_document doc;
    pugi::xml_node node =
        AppendWindowNode(doc.append_child("WindowsList"), {"EUR/USD", ChartWindowType, {60, 40, 960, 640}});
    WriteIntAttr(node, "CurrentInstrument", 1);
    WriteIntAttr(node, "CurrentTimeInterval", interval);
    WriteAttr(node, "ChartBuySell", side);
    WriteIntAttr(node, "CurrentGraphType", 0);
    WriteAttr(node, "CandleFrameUniqueID", "46000.5");
    WritePlacementTail(node, {}, true);
    return dynamic_cast<TGraphBase_Window*>(WindowManager().CreateWindowFromNode(node));
}

} // namespace korvane::test

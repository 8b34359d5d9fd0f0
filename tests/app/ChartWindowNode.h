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

// The first chart window the window manager holds (after the login, the default desktop's chart);
// null without one.
inline TGraphBase_Window* DesktopChart() {
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i)))
            return chart;
    return nullptr;
}

// The desktop's chart once it shows its bars (after the login); null, with the loading label as
// the failure, when it does not within 20 s.
inline TGraphBase_Window* ShownDesktopChart() {
    if (!PumpUntil([] { return DesktopChart() != nullptr; })) {
        ADD_FAILURE() << "the desktop opened no chart";
        return nullptr;
    }
    TGraphBase_Window* window = DesktopChart();
    if (!PumpUntil([&] { return window->ChartShown(); }, 20000)) {
        ADD_FAILURE() << window->LoadingText();
        return nullptr;
    }
    return window;
}

} // namespace korvane::test

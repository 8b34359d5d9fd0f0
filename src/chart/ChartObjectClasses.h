#pragma once
#include "chart/ChartPens.h"

namespace korvane {

// Registers the XML readers of the chart object classes of this library under their element
// names (start-up, and tests that load stored pane objects).
void RegisterChartObjectClasses();

// The chart library's start-up step: the screen constants and resolution of that screen, the
// pens, and the XML readers of the chart object classes.
void InitChartDrawingGlobals(const TScreenInfo& screen);

} // namespace korvane

#pragma once

namespace korvane {

// Registers the XML readers of the chart object classes of this library under their element
// names (start-up, and tests that load stored pane objects).
void RegisterChartObjectClasses();

} // namespace korvane

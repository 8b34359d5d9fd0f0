#pragma once

namespace korvane {

// Connects the widget-free global state to the widget toolkit: the application icon loader
// (brand settings) and the system colours, taken from the application palette as it is now.
// Main thread, once at start-up, before InitGlobalVar.
void BindGlobalsToWidgets();

} // namespace korvane

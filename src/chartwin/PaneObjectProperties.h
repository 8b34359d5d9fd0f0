#pragma once
#include <string>

namespace korvane {

class TBg;
class TGrFrame;

// The properties of drawn objects from a pane: its object popup's "Properties" and a double
// click (PaneDoubleClick.h). Dialogs come through Seam<IObjectPropertiesDialogs>. Main thread.

// The class name of a pane object as the popup groups know it; empty for other objects.
std::string PopupClassName(const TBg& object);

// A dialog is there for the object (by its exact class).
bool HasPropertiesDialog(const TBg& object);
// Opens the object's dialog; after OK the object keeps its own look. A regression line is fitted
// again over its bars (also after Cancel); the pane repaints. False when there is no dialog.
bool EditObjectProperties(TGrFrame& pane, TBg& object);

} // namespace korvane

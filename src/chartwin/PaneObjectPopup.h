#pragma once
#include <string>

class QMenu;

namespace korvane {

class TBg;
class TPaneMouse;

// Which items the popup of a drawn object shows, by the object's class name (case ignored).
struct TObjectPopupItems {
    bool CommentItems = false; // the separator and the comment items
    bool AddComment = false;
    bool DeleteComment = false; // and "Set default comment position"
    bool ParallelLine = false;
    bool DeleteAll = false;
    std::string OptionsKey; // the options-tree key of the object's look
};
TObjectPopupItems ObjectPopupItemsFor(const std::string& className, bool hasComment);


// The popup of a drawn object ("UserObjectMenu"), built on first use; items whose commands are
// not there yet stay disabled. Opens at the chart area's point.
void PopupObjectMenu(TPaneMouse& mouse, TBg* object, int x, int y);

} // namespace korvane

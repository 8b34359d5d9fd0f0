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

// The commands of the popup, also used by the candle popup for a bar's comment.
// The object's comment leaves the selection and goes; nothing without one.
void DeleteObjectComment(TPaneMouse& mouse, TBg& object);
// The comment goes back to its default place by the object.
void AnchorObjectComment(TPaneMouse& mouse, TBg& object);
// Every object of the pane of exactly the object's class (descendant classes stay) is deleted;
// on a comment, the comments attached to objects go too, their objects stay.
void DeleteAllOfClass(TPaneMouse& mouse, TBg& object);
// A copy of the trend line's segment under the chart-area point starts a drag from there; false
// (nothing happens) when the point is off every segment.
bool DrawParallelTrendLine(TPaneMouse& mouse, TBg& line, int x, int y);

// The popup of a drawn object ("UserObjectMenu"). Opens at the chart area's point.
void PopupObjectMenu(TPaneMouse& mouse, TBg* object, int x, int y);

} // namespace korvane

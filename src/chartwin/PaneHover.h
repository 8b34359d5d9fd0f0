#pragma once
#include "chart/Geometry.h"

#include <string>

namespace korvane {

class TBg;
class TGrFrame;
class TPaneMouse;
class Tgroup;

// What the pointer shows over a pane's objects while nothing is pressed: the cursor that says
// what a press would take (a handle, a line, a label) and the hint of an order, position or
// alert line's label or of an indicator's name label, shown at once at the pointer. Owned by
// the pane's mouse, whose cursor it sets; main thread only.
class TPaneHover {
public:
    TPaneHover(TGrFrame& pane, TPaneMouse& mouse) : pane_(pane), mouse_(mouse) {}

    // Sets the cursor and hint for the point over the group; true when something there reacts.
    bool SetCursorAt(int x, int y, bool selectionMode, Tgroup& group);
    const std::string& Hint() const { return hint_; }
    // A press forgets the hint; a tip already shown stays until the pointer moves.
    void ForgetHint() { hint_.clear(); }

private:
    // The hint of the order, position or alert line whose label the hover pass found, else of an
    // indicator label under the point (empty while it or the objects are dragged); false when no
    // label is there.
    bool LabelHintAt(TPoint p, TBg* infoLabel, std::string& hint) const;
    // Shown at once at the pointer; an empty hint hides it.
    void ShowHint(const std::string& hint, TPoint p);

    TGrFrame& pane_;
    TPaneMouse& mouse_;
    std::string hint_;
};

} // namespace korvane

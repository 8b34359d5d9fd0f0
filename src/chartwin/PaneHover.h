#pragma once
#include "chart/Geometry.h"

#include <string>

class QWidget;

namespace korvane {

class TBg;
class TGrFrame;
class Tgroup;

// What the pointer shows over a pane's objects while nothing is pressed: the cursor that says
// what a press would take (a handle, a line, a label) and the hint of an order, position or
// alert line's label or of an indicator's name label, shown at once at the pointer over the
// chart area. Owned by the pane's mouse, which sets the cursor it chooses; main thread only.
class TPaneHover {
public:
    TPaneHover(TGrFrame& pane, QWidget& area) : pane_(pane), area_(area) {}

    // Shows the hint for the point over the group and chooses the cursor; true when something
    // there reacts.
    bool At(int x, int y, bool selectionMode, Tgroup& group, int& cursor);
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
    QWidget& area_;
    std::string hint_;
};

} // namespace korvane

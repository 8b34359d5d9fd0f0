#pragma once
#include <string>

namespace korvane {

class TGrFrame;
class Tgroup;
struct TPaneMouseHooks;

// Deleting what is selected on a pane: the drawn objects (their comments detached first) and
// the indicator instances behind selected indicator lines, each instance asked about once when it
// has linked orders; indicator lines never go alone. Made by the pane's mouse for one deletion,
// with the mouse's hooks; main thread only.
class TPaneSelectionDelete {
public:
    TPaneSelectionDelete(TGrFrame& pane, const TPaneMouseHooks& hooks) : pane_(pane), hooks_(hooks) {}

    // The selection ends empty.
    void Delete(Tgroup& selection, Tgroup& objects);
    // The question before an indicator with linked orders goes (the label in its text); true
    // for OK.
    bool ConfirmLinkedOrders(const std::string& label);

private:
    TGrFrame& pane_;
    const TPaneMouseHooks& hooks_;
};

} // namespace korvane

#pragma once
#include <cstdint>
#include <functional>

namespace korvane {

class Tgroup;

// Mouse buttons and key state bits of the pane's handlers.
namespace mousebutton {
constexpr int Left = 0, Right = 1, Middle = 2;
}
namespace keystate {
constexpr uint8_t Shift = 1, Alt = 2, Ctrl = 4, LeftHeld = 8;
}

// What a drawing tool drives on its pane's mouse: the three exchangeable handler slots
// (mouse-down, move, mouse-up) that each mode binds, the pane's objects and selection, and the
// way back to selecting. The pane's mouse is one; the tools know it only as this. Main thread.
class TPaneToolInput {
public:
    using TButtonHandler = std::function<void(int button, uint8_t keys, int x, int y)>;
    using TMoveHandler = std::function<void(uint8_t keys, int x, int y)>;

    TButtonHandler OnMouseDown, OnMouseUp;
    TMoveHandler PaneMoveHandler;

    virtual void StartSelectionMode() = 0;
    virtual Tgroup* Objects() const = 0;
    virtual void ClearSelection() = 0;

protected:
    ~TPaneToolInput() = default;
};

} // namespace korvane

/*
 * Turns a grab-and-drag across the chart area into scroll-bar positions. Pointer deltas are scaled
 * so that a full width or height equals ScrollRange. For example, a 100 pixel move on an 800 pixel
 * wide area is 100 / 800 × 32000 = 4000. Start must seed last_ before the first Move, and each
 * Move stores the pointer for the next one.
 */
#include "chartwin/PaneGrabScroll.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
// Both scroll bars are driven over 0 to ScrollRange. ScrollSmallChange is how close to the maximum
// a rightward drag must be to remove an empty bar.
constexpr int ScrollRange = 32000;
constexpr int ScrollSmallChange = 1000;
} // namespace

void TPaneGrabScroll::Move(int x, int y) {
    TGrFrameSet* body = pane_.Body();
    if (!body)
        return;
    // A kept price scale scrolls with the pointer too: up shows lower prices.
    if (!pane_.IsAutoSize() && y != last_.y) {
        TGrScrollBar& bar = pane_.VertScrollBar();
        int d = std::abs(y - last_.y);
        const int height = pane_.ChartArea()->height();
        // For an area one pixel high or less, the raw pixel difference is used unscaled.
        if (height > 1)
            d = static_cast<int>(std::lround(double(d) / height * ScrollRange));
        bar.SetPosition(y < last_.y ? std::min(bar.Position() + d, ScrollRange)
                                    : std::max(bar.Position() - d, 0));
    }
    // The y position is stored even when no vertical scroll happened, so a later switch to a kept
    // scale does not jump.
    last_.y = y;
    TGrScrollBar& bar = body->TimeScrollBar();
    int d = std::abs(x - last_.x);
    const int width = pane_.ChartArea()->width();
    if (d != 0) {
        if (width > 1)
            d = static_cast<int>(std::lround(double(d) / width * ScrollRange));
        const int position = bar.Position();
        // A leftward drag raises the position, showing later bars.
        if (x < last_.x) {
            const int next = std::min(position + d, ScrollRange);
            // Reaching the bar's maximum adds one to LocalcndlZazor, pins the position at the
            // maximum and refreshes instead of scrolling.
            if (next >= bar.Max()) { // at the end of the data: one more empty bar
                ++body->LocalcndlZazor;
                bar.SetPosition(bar.Max());
                body->RefreshDefault();
            } else {
                bar.SetPosition(next);
                body->TimeScrollBarChange();
            }
        } else {
            const int next = std::max(position - d, 0);
            // A rightward drag within ScrollSmallChange of the maximum, with LocalcndlZazor above
            // zero, removes one of those bars instead of scrolling. For example, a position of
            // 31500 with a maximum of 32000 differs by 500, so one bar goes.
            if (std::abs(std::abs(position) - std::abs(bar.Max())) <= ScrollSmallChange &&
                body->LocalcndlZazor > 0) {
                bar.SetPosition(bar.Max());
                --body->LocalcndlZazor;
                body->RefreshDefault();
            } else {
                bar.SetPosition(next);
                body->TimeScrollBarChange();
            }
        }
    }
    last_.x = x;
}

} // namespace korvane

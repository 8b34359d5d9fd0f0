#pragma once
// The object dialogs as a recording stand-in, and a drag through a pane's current handlers.
#include "chart/PlainText.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneMouse.h"

#include <string>
#include <vector>

namespace korvane::test {

// Types `text` into every comment it is shown and answers `ok`.
struct TRecordingDialogs : IObjectPropertiesDialogs {
    std::string text = "Stop above here";
    bool ok = true;
    std::vector<const TBg*> opened;
    bool EditRegressionLine(TGrFrame&, TRegrLine& line) override {
        opened.push_back(&line);
        line.LineWidth = 3;
        return ok;
    }
    bool EditComment(TGrFrameSet*, TplainText& comment) override {
        opened.push_back(&comment);
        if (ok)
            comment.Text = text;
        return ok;
    }
};

// A press, a move and a release of the left button.
inline void DragOnPane(TGrFrame& pane, int x0, int y0, int x1, int y1) {
    TPaneMouse& mouse = pane.Mouse();
    if (auto down = mouse.OnMouseDown)
        down(mousebutton::Left, keystate::LeftHeld, x0, y0);
    if (auto move = mouse.PaneMoveHandler)
        move(keystate::LeftHeld, x1, y1);
    if (auto up = mouse.OnMouseUp)
        up(mousebutton::Left, 0, x1, y1);
}

} // namespace korvane::test

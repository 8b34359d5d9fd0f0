// The chart's vertical lines: placed with the panes' vertical-line tool, painted on every pane.
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {
bool AutoPickOn() {
    const TProgramOptions* options = ProgramOptions();
    return !options || options->AutoPick;
}
} // namespace

void TGrFrameSet::VertLineMouseDown(int button, int x) {
    if (button != mousebutton::Left)
        return;
    const TChartObjectContext context{nullptr, nullptr, &timeAxis_, nullptr, vertLines_->Layer(), &layers_};
    placingLine_ = NewChartObject<TOrtLine>(context, timeAxis_.PixelToValueF(x), 0.0);
    placingLine_->Orientation = TOrtLine::TOrientation::Vertical;
    RepaintPanes();
}

void TGrFrameSet::VertLineMouseMove(int x) {
    if (!placingLine_)
        return;
    placingLine_->PlaceByMouse(2, timeAxis_.PixelToValueF(x), 0.0);
    RepaintPanes();
}

void TGrFrameSet::VertLineMouseUp(int button, int x) {
    if (button != mousebutton::Left || !placingLine_)
        return;
    placingLine_->PlaceByMouse(3, timeAxis_.PixelToValueF(x), 0.0);
    vertLines_->Add(placingLine_.release());
    RepaintPanes();
    if (AutoPickOn())
        StartSelectionTool();
}

void TGrFrameSet::PaintVertLines(TCanvas& canvas, const TPaintContext& context) {
    vertLines_->Paint(canvas, context);
    if (placingLine_)
        placingLine_->Paint(canvas, context);
}

} // namespace korvane

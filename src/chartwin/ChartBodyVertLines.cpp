// The chart's vertical lines: placed with the panes' vertical-line tool, painted on every pane.
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"
#include "settings/ProgramOptions.h"

namespace korvane {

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
    vertSelection_->PaintHandles(canvas, context);
}

int TGrFrameSet::VertLinesMouseDown(int button, uint8_t keys, int x, int y) {
    if (button != mousebutton::Left || (keys & keystate::Shift && !(keys & keystate::Ctrl)))
        return 0;
    const std::vector<TBg*> hits = vertLines_->HitTestAll({x, y});
    if (keys & keystate::Ctrl) {
        vertSelection_->AddList(hits);
        RepaintPanes();
        return 0;
    }
    // The lines under the press become the selection, which the pane then drags.
    const bool hadSelection = vertSelection_->Count() > 0;
    vertSelection_->Clear(false);
    vertSelection_->AddList(hits);
    if (hadSelection || !hits.empty())
        RepaintPanes();
    return hits.empty() ? 0 : 1;
}

void TGrFrameSet::VertLinesSelectRect(const TRect& rect) {
    if (rect.Right == rect.Left || rect.Bottom == rect.Top)
        return;
    vertSelection_->Clear(false);
    vertSelection_->AddList(vertLines_->HitTestRectAll(rect, true));
    RepaintPanes();
}

void TGrFrameSet::ClearVertLineSelection() {
    if (vertSelection_->Count() == 0)
        return;
    vertSelection_->Clear(false);
    RepaintPanes();
}

void TGrFrameSet::DragVertLines(int x1, int y1, int x2, int y2) {
    if (vertSelection_->Count() == 0)
        return;
    vertSelection_->MoveByPixels({double(x1), double(y1)}, {double(x2), double(y2)});
    RepaintPanes();
}

void TGrFrameSet::EndDragVertLines() {
    RepaintPanes();
}

bool TGrFrameSet::HasVertLineAt(int x, int y) {
    return vertLines_->HitTest({x, y}) != nullptr;
}

void TGrFrameSet::DeleteSelectedVertLines() {
    if (vertSelection_->Count() == 0)
        return;
    vertLines_->RemoveGroup(*vertSelection_, true);
    vertSelection_->Clear(false);
    RepaintPanes();
}

} // namespace korvane

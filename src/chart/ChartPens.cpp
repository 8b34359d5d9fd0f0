#include "chart/ChartPens.h"

#include "chart/ScreenConstants.h"
#include "settings/DrawingGlobals.h"

#include <memory>

namespace korvane {

int LineHitTolerance = 0;
int BoxHitTolerance = 0;

namespace {

std::unique_ptr<TChartObjectPens>& Pens() {
    static std::unique_ptr<TChartObjectPens> pens;
    return pens;
}

int pixelsPerInch = 96;

} // namespace

const TChartObjectPens* ChartObjectPens() {
    return Pens().get();
}

void CreateChartObjectPens() {
    LineHitTolerance = ScrnConst().LineTolerance;
    BoxHitTolerance = ScrnConst().BoxTolerance;
    auto pens = std::make_unique<TChartObjectPens>();
    pens->HandlePen = TPen{clBlack, TPenStyle::Solid, 3, TPenMode::NotXor};
    pens->HandleBrush = TBrush{clBlack, TBrushStyle::Solid, {}};

    TPen templatePen{clBlack, TPenStyle::Solid, 1, TPenMode::NotXor}; // each depot keeps a copy
    pens->ObjectPenDepot = TPenDepot(templatePen);
    pens->ObjectBrushDepot = TBrushDepot{};

    pens->GridXorPen =
        TPen{ChartObjectColors[ChartColorSlot::GridColor], TPenStyle::Solid, 1, TPenMode::NotXor};
    pens->OrderLabelFont.Color = ChartObjectColors[ChartColorSlot::OrderColor];
    pens->OrderLabelFont.Size = 8;

    pens->ToolPenDepot = TPenDepot(templatePen);
    templatePen.Color = ChartObjectColors[ChartColorSlot::OrderColor];
    pens->OrderLinePenDepot = TPenDepot(templatePen);
    Pens() = std::move(pens);
}

void SetChartScreen(const TScreenInfo& screen) {
    SetScrnConst(ScreenConstantsFor(screen.Width, screen.Height));
    pixelsPerInch = screen.PixelsPerInch > 0 ? screen.PixelsPerInch : 96;
    CreateChartObjectPens();
}

int ScreenPixelsPerInch() {
    return pixelsPerInch;
}

void ReleaseChartDrawingGlobals() {
    Pens().reset();
    LineHitTolerance = BoxHitTolerance = 0;
    pixelsPerInch = 96;
    SetScrnConst(ScreenConstantsFor(1024, 768));
}

void FrameHandle(TCanvas& canvas, const std::array<TPoint, 5>& points) {
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    if (const TChartObjectPens* shared = ChartObjectPens()) {
        canvas.SetPen(shared->HandlePen);
        canvas.SetBrush(shared->HandleBrush);
    }
    canvas.Polygon(points);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

} // namespace korvane

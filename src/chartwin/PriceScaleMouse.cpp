/*
 * Handles the mouse on a pane's price scale widget through an event filter parented to that
 * widget. A left-button press starts a drag that records the start and current pixel rows, and
 * moves repaint the scale so that PaintMarker can draw the marker lines. The release applies a
 * drag zoom to the price axis and, under the 1:1 scale, lets the time axis follow. Hints and
 * context menus depend on whether the pointer is over the last, highest or lowest price box, and
 * the boxes are used only when the label kind slot is 0.
 */
#include "chartwin/PriceScaleMouse.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneOverlays.h"
#include "chartwin/PanePriceScaleMenu.h"
#include "core/Dictionary.h"
#include "settings/DrawingGlobals.h"

#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

namespace korvane {

namespace {

// The left and top edges count as inside, while the right and bottom edges do not.
bool Inside(const TRect& r, QPoint p) {
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}
} // namespace

TPriceScaleMouse::TPriceScaleMouse(TGrFrame& pane) : QObject(pane.PriceScale()), pane_(pane) {
    pane.PriceScale()->setMouseTracking(true); // the hints follow the pointer
    pane.PriceScale()->installEventFilter(this);
}

std::unique_ptr<QMenu> TPriceScaleMouse::PopupAt(QPoint point) const {
    const TPriceScaleBoxes boxes = pane_.Overlays().PriceScaleBoxes();
    // Overlapping boxes resolve in the order last, highest, lowest. The highest and lowest menus
    // also need their visibility slots set to 1; any other point gets the general scale menu.
    if (pane_.GetChartInt(ChartIntSlot::LpLabelKind) == 0) {
        if (Inside(boxes.Last, point))
            return BuildPriceBoxMenu(pane_, TPriceBox::Last);
        if (Inside(boxes.Highest, point) && pane_.GetChartInt(ChartIntSlot::MaxLVisible) == 1)
            return BuildPriceBoxMenu(pane_, TPriceBox::Highest);
        if (Inside(boxes.Lowest, point) && pane_.GetChartInt(ChartIntSlot::MinLVisible) == 1)
            return BuildPriceBoxMenu(pane_, TPriceBox::Lowest);
    }
    return BuildPriceScaleMenu(pane_);
}

std::string TPriceScaleMouse::HintAt(QPoint point) const {
    if (pane_.GetChartInt(ChartIntSlot::LpLabelKind) != 0)
        return {};
    const TPriceScaleBoxes boxes = pane_.Overlays().PriceScaleBoxes();
    if (Inside(boxes.Last, point))
        return Dictionary().TextById(10159, "Current Price");
    if (Inside(boxes.Highest, point))
        return Dictionary().TextById(10157, "High");
    if (Inside(boxes.Lowest, point))
        return Dictionary().TextById(10158, "Low");
    return {};
}

void TPriceScaleMouse::PaintMarker(TCanvas& canvas, int width, int height) const {
    if (dragging_)
        DrawPriceZoomMarker(canvas, width, height, startRow_, currentRow_);
}

// Only left presses and left releases are consumed. Moves always pass through, so the scale widget
// still receives them.
bool TPriceScaleMouse::eventFilter(QObject*, QEvent* event) {
    QWidget* scale = pane_.PriceScale();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        dragging_ = true;
        // Start and current rows begin equal, so a click that never moves gives an empty drag.
        startRow_ = currentRow_ = e->position().toPoint().y();
        scale->update();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Over the scale the pointer has left the chart area.
        if (TGrFrameSet* body = pane_.Body(); body && body->HoveredPane() == &pane_)
            body->PointerLeft();
        if (dragging_) {
            currentRow_ = e->position().toPoint().y();
            scale->update();
        }
        const std::string hint = HintAt(e->position().toPoint());
        if (hint.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(e->globalPosition().toPoint(), QString::fromStdString(hint), scale);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        Release();
        return true;
    default:
        return false;
    }
}

// A drag that ends on its start row returns early, before the hovered pane is set. With no drag in
// progress, only the hovered pane is set.
void TPriceScaleMouse::Release() {
    TGrFrameSet* body = pane_.Body();
    if (dragging_) {
        dragging_ = false;
        pane_.PriceScale()->update();
        if (startRow_ == currentRow_)
            return;
        pane_.DragZoomPriceAxis(startRow_, currentRow_);
        if (body && body->IsScale11Active())
            body->TimeFromPrice(pane_);
    }
    if (body)
        body->SetHoveredPane(&pane_);
}

// The pen uses NotXor, so drawing the same lines again takes them away. The brush is clear, and
// both are restored at the end.
void DrawPriceZoomMarker(TCanvas& canvas, int width, int height, int startRow, int currentRow) {
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.SetBrush({clWhite, TBrushStyle::Clear, {}});
    canvas.SetPen({clBlack, TPenStyle::Solid, 1, TPenMode::NotXor});
    canvas.MoveTo(0, startRow);
    canvas.LineTo(width, startRow);
    canvas.MoveTo(0, currentRow);
    canvas.LineTo(width, currentRow);
    if (startRow != currentRow) {
        // The vertical line runs from the start row to the bottom when dragging down and to the
        // top when dragging up.
        canvas.MoveTo(width / 2, startRow);
        canvas.LineTo(width / 2, startRow < currentRow ? height : 0);
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

} // namespace korvane

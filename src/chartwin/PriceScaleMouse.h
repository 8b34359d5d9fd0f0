#pragma once
#include <QObject>
#include <QPoint>

#include <memory>
#include <string>

class QMenu;

namespace korvane {

class TCanvas;
class TGrFrame;

// The mouse on a pane's price scale: the right button's popup, picked by the price box under
// the pointer (last, highest or lowest price, while the labels sit on the scale), the hints
// over those boxes, and the left drag that zooms the pane's price axis (down out, up in) with
// its marker. After a drag the fixed 1:1 scale takes the time scale along, and the pane is the
// hovered pane again. Installed on every pane of a body with its roles; a child of the pane's
// price scale. Main thread only.
class TPriceScaleMouse : public QObject {
public:
    explicit TPriceScaleMouse(TGrFrame& pane);

    // The popup for a right click at that point of the price scale.
    std::unique_ptr<QMenu> PopupAt(QPoint point) const;
    // The hint at that point; empty over no box.
    std::string HintAt(QPoint point) const;
    // Over the scale's picture while a drag is under way: the drag marker.
    void PaintMarker(TCanvas& canvas, int width, int height) const;

    bool Dragging() const { return dragging_; }
    int StartRow() const { return startRow_; }
    int CurrentRow() const { return currentRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();

    TGrFrame& pane_;
    bool dragging_ = false;
    int startRow_ = 0, currentRow_ = 0;
};

// The drag marker: lines across the scale at both rows and, between them, a stroke at half
// the width from the start row on to the edge the drag heads for. Not-xor, so it shows on any
// background.
void DrawPriceZoomMarker(TCanvas& canvas, int width, int height, int startRow, int currentRow);

} // namespace korvane

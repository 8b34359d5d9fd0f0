#pragma once

class QImage;
class QPainter;
class QPoint;
class QRegion;

namespace korvane {

class TCanvas;
class TPaneMouse;
class TcrossDescriptor;

// What a pane's own widgets ask of the roles installed on it (its mouse and drawing tools, the
// cross-hair, its menus): painting over the chart area and the price scale, the price scale's
// menu, and letting go of a half-drawn object when the pane loses focus. Installed by
// InstallPaneRoles; a pane without roles shows its picture alone. Main thread only.
class IPaneRoles {
public:
    virtual ~IPaneRoles() = default;

    virtual TPaneMouse& Mouse() = 0;
    virtual TcrossDescriptor& CrossHair() = 0;
    // The damaged parts of the chart area: the pane's picture with the cross-hair and the
    // mouse's marks over it.
    virtual void PaintChartArea(QPainter& painter, const QImage& picture, const QRegion& dirty) = 0;
    // Over the price scale's picture: the cross-hair's price label and the drag marker.
    virtual void PaintPriceScaleOver(TCanvas& canvas, int width, int height) = 0;
    // The price scale's popup for the box under the point (or the scale's own).
    virtual void PriceScaleMenu(const QPoint& globalPos) = 0;
    virtual void PaneDeactivated() = 0;
};

} // namespace korvane

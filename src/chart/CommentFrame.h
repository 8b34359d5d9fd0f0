#pragma once
#include "chart/PolyLine.h"

#include <array>

namespace korvane {

// A closed polygon over the trend line's vertices; adds only its hit test. Main thread.
class Tpolygone : public TPolyLine {
public:
    using TPolyLine::TPolyLine;

    // Not a trend line: owners, groups and menus tell it apart.
    TChartObjectKind Kind() const override { return TChartObjectKind::Other; }
    // The point lies in the polygon through the vertices (axis values taken to pixels).
    TBg* HitTest(TPoint p) override;
};

// The four-cornered frame of a comment or chart symbol: anchored at a chart point (time,
// price) but sized in pixels, so its text does not stretch when the chart zooms; it turns
// about its centre and resizes by its edges. While it is dragged out its vertices are chart
// values of an axis-parallel rectangle; afterwards they are pixel offsets from the anchor. Uses
// the trend line's vertex list (four corners) and creation flag. Owned by its comment; main
// thread.
class TtextPolyGone : public Tpolygone {
public:
    TtextPolyGone(const TChartObjectContext& context, double time, double price);

    // 1 and 2 stretch the rectangle from the start point; 3 finishes it in pixels.
    void PlaceByMouse(int action, double time, double price) override;
    void MoveHandle(int, TPoint) override { SetInCreation(false); }
    // The outline in the canvas's pen mode and the line colour.
    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    int HitTestHandle(TPoint p) override;
    TBg* HitTest(TPoint p) override;
    TBg* HitTestRect(const TRect& rect, bool flag) override;
    void PaintHandles(TCanvas& canvas, const TPaintContext& context) override;
    void MoveByPixels(TFPoint from, TFPoint to) override;
    void ShiftPrices(double delta) override { AnchorY += delta; }

    // Narrower or lower than 3 pixels.
    bool IsDegenerate() const;
    // The axis-parallel rectangle of Width × Height at the anchor pixel (a negative size extends
    // left or up and moves the anchor there), its corners relative to corner 0.
    void NormaliseVertices();
    // Turns the corners about the centre; a positive angle turns toward −y.
    void Rotate(double angle);
    // Edge handle 4 (top), 5 (right), 6 (bottom) or 7 (left) moved to make that size.
    void ResizeEdge(int handle, double size);
    // The cursor kind of an edge handle: 6, 7, 4, 5 for handles 4 to 7.
    static int HandleCursorKind(int handle);
    double DistanceToCorner(int handle, TPoint p) const;
    double AngleFromCentre(TPoint p) const;

    // The direction from corner 0 to corner 1 in (0, 2π]; 2π unrotated or without width.
    double Angle() const;
    // The same in tenths of a degree: 3600 unrotated.
    int AngleTenths() const;
    TPoint AnchorPixel() const;
    // Corner n on the screen.
    TPoint Corner(int n) const;
    TPoint FirstCorner() const { return Corner(0); }
    // The corners moved 2 pixels outward, corner 0 again at the end.
    std::array<TPoint, 5> OutlinePoints() const;
    // The outward corners, then the edge midpoints 4 to 7 moved 1 pixel outward.
    std::array<TPoint, 8> HandlePoints() const;

    // The outline in the pen mode: copy mode in the colour blended by the layer, erase in the
    // background colour, not-xor as a rubber band; filled with the colour when fill is set.
    void PaintOutline(TCanvas& canvas, const TPaintContext& context, TColor color, bool fill) const;

    void SetCreating(bool on) { SetInCreation(on); }

    double StartX = 0, StartY = 0;   // the first mouse point: "Bx", "By"
    double Width = 0, Height = 0;    // pixels
    float RotateAngle = 0;           // accumulated, kept for the file
    double AnchorX = 0, AnchorY = 0; // "BasePx", "BasePy"

private:
    TFPoint Centre() const;
};

} // namespace korvane

#pragma once
#include "chart/EdgeLabels.h"

#include <optional>

namespace korvane {

class TGraphicsView;
class TGrSignal;

// The name box of an indicator or trading-system line with a connector to the nearest point
// of the line. Owned by its view. In its default position the layout places it by rule (the
// chart area's bottom-right corner, or beside the first or last visible point); once the user
// moved it, it stays at its stored price. Its stored price and default-position flag are
// saved with the pane. Main thread.
class TsignalLabel : public TspravLabel {
public:
    static constexpr int ShadowOffset = 5;
    // The side of the mark drawn at the top-right corner while the instance is stopped by a
    // failed script assertion.
    static constexpr int FailedMarkSize = 12;

    explicit TsignalLabel(TGraphicsView* view);

    // Lays the label out (the kind is not used) and answers its right edge.
    int Layout(TCanvas& canvas, int x, int kind, int margin) override;
    // Hidden with its layer.
    bool IsShown() const override;

    // Mode Copy: shadow, caption, frame, the stopped-instance mark and connector; Erase: the box
    // and its shadow in the background colour; NotXor: the drag outline (the only mode while it
    // is dragged). The shadow darkens the surface's pixels, when there is one.
    void PaintLabel(TCanvas& canvas, TPenMode mode, TSurface* surface, TColor background);
    // The stored price follows the move from the old to the new point.
    void MoveBy(int newX, int newY, int oldX, int oldY);
    bool FitsX(const TRect& area, int newX, int oldX) const;
    bool FitsY(const TRect& area, int newY, int oldY) const;
    // While a drag scrolls the prices: the stored price moves by the delta and the box follows
    // it on the price axis.
    void ShiftPrice(int direction, double delta);
    // The instance's parameters, one line each; empty when that fails.
    std::string GetHintText() const;

    // The point of the view's line nearest to the label's near corner, preferring points
    // outside the label; none without visible indicator points.
    struct TNearest {
        TPoint Point;
        TGrSignal* Item = nullptr;
    };
    std::optional<TNearest> FindNearestPoint() const;

    TGraphicsView* View() const { return view_; }

    bool Dragged = false;
    bool DefaultPosition = true;
    double StoredPrice = 0; // the price at the label's bottom row
    int32_t PixelShift = 0;
    int TextWidth = 0, TextHeight = 0;

private:
    bool HasOutputs() const;
    int LabelsAlign() const;
    TRect Area(const TCanvas& canvas) const;
    void PaintConnector(TCanvas& canvas, TPenMode mode);

    TGraphicsView* view_;
};

} // namespace korvane

#pragma once
#include "chart/ChartCanvas.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane {

class IDrawingPropertyProvider;
class Tlayer;

// A small text box a pane draws over its picture outside the object layers: an edge label
// (an arrow and a text at the pane's bottom or top edge telling that objects or orders lie
// beyond the visible prices), and the base of the indicator labels. The pane fills its text
// and shown flag; provider and layer are borrowed. Main thread.
class TspravLabel {
public:
    enum TKind : int { BottomEdge = 0, TopEdge = 1, DateLabel = 2, DateLabel2 = 3 };
    static constexpr int ArrowWidth = 12;

    TspravLabel() = default;
    virtual ~TspravLabel() = default;
    TspravLabel(const TspravLabel&) = delete;
    TspravLabel& operator=(const TspravLabel&) = delete;

    // The box filled with the background, the text right of the arrow, then the arrow in the
    // font colour (down for the bottom edge, up for the top edge, left with caption and date
    // for a date label). Pen and brush are restored.
    virtual void Paint(TCanvas& canvas, TColor paneBackground);
    // Places the box from x on the canvas's clip rectangle by its kind, `margin` pixels from
    // the edge; answers its right edge (0 for a kind that does not lay out).
    virtual int Layout(TCanvas& canvas, int x, int kind, int margin);
    virtual void ReleaseProvider() { Provider = nullptr; }
    virtual bool IsShown() const { return true; }
    // The colour moved toward the chart background by the layer's clarity.
    virtual TColor ApplyClarity(TColor color) const;

    // This label when shown and the point lies in its box (right and bottom edges outside).
    TspravLabel* HitTest(TPoint p);
    // Black while the provider prints and "BlackOrWhitePrint" is on.
    TColor PrintTextColor(TColor color) const;

    IDrawingPropertyProvider* Provider = nullptr;
    int Kind = BottomEdge;
    TColor FrameColor = clBlack;
    TColor Background = clWhite;
    TColor LineColor = clBlack;
    int LineWidth = 1;
    TColor PaneBackground = clWhite;
    TFontDesc Font;
    int LabelLineWidth = 1;
    TRect Rect;
    std::string Caption; // a prefix such as "lowest order: ", or an indicator's name
    double Value = 0;    // the price (edge kinds) or date (date kinds) the label stands for
    bool Shown = false;
    std::string Text; // what an edge label shows
    Tlayer* Layer = nullptr;
};

// Labels laid out side by side in one style. Owns its labels; main thread.
class TspravLabelSet {
public:
    TspravLabel& Add(std::unique_ptr<TspravLabel> label);
    int Count() const { return static_cast<int>(labels_.size()); }
    TspravLabel& Items(int index) const { return *labels_.at(static_cast<size_t>(index)); }

    // The first label hit, or null.
    TspravLabel* HitTest(TPoint p) const;
    // The set's colours, width and font into every label.
    void ApplyStyle();
    // Every shown label in turn from x, `gap` pixels apart.
    void Layout(TCanvas& canvas, int x, int kind, int gap, int margin);
    void Paint(TCanvas& canvas);

    TColor Background = clWhite;
    TColor LineColor = clBlack;
    int LineWidth = 1;
    TColor PaneBackground = clWhite;
    TFontDesc Font;

private:
    void ApplyStyle(TspravLabel& label) const;

    std::vector<std::unique_ptr<TspravLabel>> labels_;
};

} // namespace korvane

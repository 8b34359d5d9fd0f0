#pragma once
#include "chart/Geometry.h"
#include "chartwin/RegressionBorder.h"

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace korvane {

class TBg;
class TGrFrame;
class TPaneToolInput;

// Drawing tool codes of a pane.
namespace drawtool {
constexpr int TrendLine = 0, HorizontalLine = 1, VerticalLine = 2, RegressionLine = 3, Comment = 4,
              Symbol = 5, LevelLine = 6, FibVertical = 7, FibHorizontal = 8, FibAngled = 9, FibArcs = 10,
              FibFan = 11, StdDevChannel = 12, StdErrChannel = 13, RaffChannel = 14, GannLine = 15,
              GannFan = 16, GannGrid = 17, EquidistantChannel = 18, Pitchfork = 19;
}

// The object a tool code makes at a chart point, in its layer, with its alert for the pane's
// chart where the tool carries one; null for codes that make nothing here.
std::unique_ptr<TBg> CreateToolObject(TGrFrame& pane, int code, double time, double price);

// Creating objects on a pane with the mouse: the handlers of every drawing tool (trend-line
// family, comments, symbols, regression tools, two-point lines and Fibonacci tools, the angled
// Fibonacci and the pitchfork, Gann tools) and of the data-export range. The object being drawn
// belongs to it until it joins the pane's objects; while drawn it is painted over the chart
// area's picture in NOT-XOR, as are the range border's lines. Owned by the pane's mouse. Main
// thread.
class TPaneDrawing {
public:
    TPaneDrawing(TGrFrame& pane, TPaneToolInput& mouse);
    ~TPaneDrawing();

    // Binds the creation handlers of the tool code to the mouse's slots (none for a code that
    // has none).
    void BindTool(int code);
    // The data-export range: a press takes the nearest bar, the pointer drags the end line, the
    // release exports the range and the body returns to the selection.
    void BindExportRange();
    // The comment tool that makes a comment of that object (its target).
    // `alive` tells, when the comment is placed, whether the target is still there (a pane may
    // rebuild its trade lines meanwhile); without it the target must be one of the pane's objects.
    void SetCommentTarget(TBg* target, std::function<bool()> alive = nullptr) {
        commentTarget_ = target;
        commentTargetAlive_ = std::move(alive);
    }

    TBg* Pending() const { return pending_.get(); }
    bool Creating() const { return creating_; }
    const TRegrBorder& Border() const { return border_; }
    // The object being drawn and the active border over the chart area's picture.
    void PaintOverlay(QPainter& painter) const;
    // A half-drawn object joins the pane's objects (an empty comment goes) when the pane is
    // deactivated.
    void FinishPendingObject();

    // The mouse-up shared by the trend-line family, the regression tools, comments and the
    // two-point tools: on a left release the object is finished and joins the pane's objects;
    // with "setAutoPick" the chart returns to the selection.
    void CompleteDrawnObject(int button, uint8_t keys, int x, int y);

private:
    // The chart values under a pointer.
    double TimeAt(int x) const;
    double PriceAt(int y) const;
    void Create(int code, int x, int y);
    void Update();
    void ReturnToSelection();
    void AddToObjects(std::unique_ptr<TBg> object);

    void LineToolMouseDown(int button, uint8_t keys, int x, int y);
    void LineToolMouseMove(uint8_t keys, int x, int y);
    void CommentToolMouseUp(int button, uint8_t keys, int x, int y);
    void SymbolToolMouseDown(int button, uint8_t keys, int x, int y);
    void RegressionToolMouseDown(int button, uint8_t keys, int x, int y);
    void RegressionToolMouseMove(uint8_t keys, int x, int y);
    void TwoPointToolMouseDown(int button, uint8_t keys, int x, int y);
    void ThreePointToolMouseDown(int button, uint8_t keys, int x, int y);
    // False while the second point lies within a pixel of the first.
    bool PlaceThirdPoint(int x, int y);
    void ThreePointToolMouseUp(int button, uint8_t keys, int x, int y);
    void GannToolMouseDown(int button, uint8_t keys, int x, int y);
    void ExportRangeMouseDown(int button, uint8_t keys, int x, int y);
    void ExportRangeMouseMove(uint8_t keys, int x, int y);
    void ExportRangeMouseUp(int button, uint8_t keys, int x, int y);

    TGrFrame& pane_;
    TPaneToolInput& mouse_;
    int code_ = 0;
    std::unique_ptr<TBg> pending_;
    bool creating_ = false;
    bool hidden_ = false; // a short release of a three-point tool leaves it erased
    TRegrBorder border_;
    TFPoint first_, second_; // pixels of the three-point tools' base
    TBg* commentTarget_ = nullptr;
    std::function<bool()> commentTargetAlive_;
};

} // namespace korvane

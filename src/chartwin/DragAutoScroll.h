#pragma once
#include <QObject>
#include <QTimer>

#include <functional>

namespace korvane {

class TGrFrame;

// The pane's auto-scroll while objects or a line's label are dragged near its top or bottom edge:
// a pointer moving up into the top 5 pixels starts the up timer, moving down into the bottom 5
// the down timer; back inside, both stop. Each 200 ms step of an autosize axis shows a thirtieth
// more of prices above (below); an axis with a scale of its own scrolls its bar by a tenth, and at
// the bar's end shows a thirtieth more. The owner shifts what is dragged by as much as the prices
// moved, so that it stays under the pointer.
// Owned by its pane (a child object); main thread.
class TDragAutoScroll : public QObject {
public:
    static constexpr int Edge = 5;
    static constexpr int IntervalMs = 200;

    // Shift moves the dragged objects or label by a step of prices, up or down.
    using TShift = std::function<void(bool up, double step)>;
    TDragAutoScroll(TGrFrame& pane, TShift shift);

    bool Running() const { return up_.isActive() || down_.isActive(); }
    bool UpRunning() const { return up_.isActive(); }
    bool DownRunning() const { return down_.isActive(); }
    // One move of the drag from lastY to y in a chart area `height` high; `allowed` is false while
    // the drag may not scroll. Answers whether a timer runs (the move is then horizontal only).
    bool Track(int y, int lastY, int height, bool allowed);
    void Stop();
    // One timer step (also what a timer tick does).
    void Step(bool up);
    int Steps() const { return steps_; }

private:
    void ScrollOwnScale(bool up);

    TGrFrame& pane_;
    TShift shift_;
    QTimer up_, down_;
    int steps_ = 0;
};

} // namespace korvane

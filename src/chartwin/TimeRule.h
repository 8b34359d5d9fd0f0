#pragma once
#include "chartwin/ChartBody.h"
#include "chartwin/TimeGrid.h"
#include "chartwin/TimeRulePaint.h"
#include "chartwin/TimeScroll.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace korvane {

class TGrFrameSet;
class TGrFrame;
class TCanvas;

// The time rule under a chart body's panes: the time grid of the shared time axis with its
// labels, painted into an off-screen image, and the drag across it that changes the time
// scale (right zooms in, left zooms out). The body calls BuildTimeGrid after the axis moved,
// Repaint to show it and DrawTimeTicks from the bottom pane's paint pass. Made by the chart
// window and handed to its body (SetTimeRule). Main thread only.
class TTimeRule : public QWidget, public IBodyTimeRule {
    Q_OBJECT
public:
    explicit TTimeRule(TGrFrameSet& body, QWidget* parent = nullptr);

    // IBodyTimeRule
    TTimeRule& Rule() override { return *this; }
    QWidget& Widget() override { return *this; }
    void BuildTimeGrid() override;
    void Repaint() override;
    void PaintForPrint(TCanvas& canvas, int width, int height) override;
    // Tick marks along the pane's bottom edge (chart-area coordinates).
    void DrawTimeTicks(TCanvas& canvas, TGrFrame& pane, int width, int height) override;
    const QImage& Buffer() const { return buffer_; }
    const TTimeGrid& Grid() const { return grid_; }
    const TTimeRuleDrag& Drag() const { return drag_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The chart area's edges in this widget's coordinates.
    std::pair<int, int> AreaBounds() const;
    // The grid of the bars in view between the area's edges (this widget's coordinates).
    void BuildGrid(TTimeGrid& grid, int left, int right, std::function<int(int)> toChartScreen);

    // What the buffer shows: a repaint that would draw the same picture (a rate that moves no
    // label) leaves it and the screen as they are.
    struct TShown {
        QSize Size;
        int AreaRight = 0;
        bool HasRange = false;
        std::optional<std::pair<int, int>> DragLine;
        TTimeRuleLook Look;
        std::vector<std::tuple<int, bool, std::string>> Labels; // x, major, text
        bool operator==(const TShown&) const = default;
    };

    TGrFrameSet& body_;
    QImage buffer_;
    TShown shown_;
    bool stale_ = false; // a repaint came while hidden
    TTimeGrid grid_;
    TTimeRuleDrag drag_;
    std::vector<TTimeGridBar> bars_; // the bars in view, kept to spare an allocation per rebuild
};

} // namespace korvane

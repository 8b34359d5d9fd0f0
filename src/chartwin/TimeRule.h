#pragma once
#include <QImage>
#include <QWidget>

namespace korvane {

class TGrFrameSet;
class TGrFrame;
class TCanvas;

// The time rule under a chart body's panes: the time grid of the shared time axis, its labels
// and the tick marks the bottom pane draws. The body calls BuildTimeGrid after the axis moved,
// Repaint to show it and DrawTimeTicks from the bottom pane's paint pass. Main thread only.
class TTimeRule : public QWidget {
    Q_OBJECT
public:
    explicit TTimeRule(TGrFrameSet& body, QWidget* parent = nullptr);

    void BuildTimeGrid();
    void Repaint();
    // Tick marks along the pane's bottom edge (chart-area coordinates).
    void DrawTimeTicks(TCanvas& canvas, TGrFrame& pane, int width, int height);
    const QImage& Buffer() const { return buffer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TGrFrameSet& body_;
    QImage buffer_;
};

} // namespace korvane

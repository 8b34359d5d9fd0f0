#pragma once
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace korvane {

// Tops of the stripes the strip draws: k x 20 + (phase mod 4) x 5 for k from -2 to height / 20.
// Without animation the phase stands at 1 (-35, -15, 5, 25, ...).
std::vector<int> StripStripeTops(int height, uint32_t phase, bool animated);

// The thin stay-on-top strip at the left edge of the work area that stands for the hidden
// navigator: touching it with the mouse brings the navigator back. Its stripes move every 500 ms
// while "NavStripAnimation" is on. Main thread.
class TLeftToolWindowStrip : public QWidget {
    Q_OBJECT
public:
    explicit TLeftToolWindowStrip(QWidget* parent = nullptr);

    // Called when the mouse enters or moves over the strip.
    void SetStartAutoShow(std::function<void()> start) { startAutoShow_ = std::move(start); }
    void StartAutoShow();
    // Three pixels wide, as high as the work area, at its left edge.
    void PlaceAtWorkAreaEdge(const QRect& workArea);
    // One 500 ms tick: the stripes of the current phase, then the next phase.
    void Tick();
    const std::vector<int>& StripeTops() const { return tops_; }
    uint32_t Phase() const { return phase_; }
    QTimer& Timer() { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer timer_;
    uint32_t phase_ = 0;
    std::vector<int> tops_;
    std::function<void()> startAutoShow_;
};

} // namespace korvane

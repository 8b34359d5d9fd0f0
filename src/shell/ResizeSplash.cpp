/*
 * Paints and tracks the neighbour-resize splash: a frameless tool window whose background is drawn
 * row by row from GradientColour, and one program-wide pointer that the composition step sets and
 * the splash's destructor clears.
 */
#include "shell/ResizeSplash.h"

#include <QPaintEvent>
#include <QPainter>

namespace korvane {

namespace {

TfrmSplashForResize* programSplash = nullptr;

// Multiplying before dividing keeps the share exact until the final truncating division; e.g. red
// 205 towards white 255 at step 5 of 10 gives 205 - 5 x (-50) / 10 = 230.
int Channel(int start, int end, int step, int steps) {
    return start - step * (start - end) / steps;
}

} // namespace

QColor GradientColour(const QColor& start, const QColor& end, int step, int steps) {
    // Zero or negative steps would divide by zero, so the start colour comes back unchanged.
    if (steps <= 0)
        return start;
    return QColor(Channel(start.red(), end.red(), step, steps),
                  Channel(start.green(), end.green(), step, steps),
                  Channel(start.blue(), end.blue(), step, steps));
}

TfrmSplashForResize::TfrmSplashForResize() {
    setObjectName("TfrmSplashForResize");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(210.0 / 255.0);
    resize(120, 120);
}

void TfrmSplashForResize::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect();
    for (int row = 0; row < clip.height(); ++row) {
        painter.setPen(GradientColour(StartColour(), Qt::white, row, clip.height()));
        painter.drawLine(clip.left(), clip.top() + row, clip.right(), clip.top() + row);
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TfrmSplashForResize::~TfrmSplashForResize() {
    // Only the registered splash clears the pointer, so HideResizeSplash never reaches a destroyed
    // one.
    if (programSplash == this)
        programSplash = nullptr;
}

void SetResizeSplash(TfrmSplashForResize* splash) {
    programSplash = splash;
}

TfrmSplashForResize* ResizeSplash() {
    return programSplash;
}

void HideResizeSplash() {
    if (programSplash)
        programSplash->hide();
}

} // namespace korvane

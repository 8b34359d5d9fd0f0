/*
 * Draws the thin strip that stands in for the hidden navigator and moves its stripes. Showing the
 * strip resets the phase to 0, starts the 500 ms timer and draws the first frame at once. Each
 * tick gets the stripe tops from StripStripeTops, advances the phase and repaints; hiding stops
 * the timer. Mouse entry or movement calls the auto-show callback that the owner set, if there is
 * one.
 */
#include "shell/NavigatorStrip.h"

#include "settings/ProgramOptions.h"

#include <QCloseEvent>
#include <QPainter>

namespace korvane {

namespace {

// All in pixels: the strip's width, the distance between stripe tops and each stripe's height.
constexpr int StripWidth = 3;
constexpr int StripeStep = 20;
constexpr int StripeHeight = 10;

bool Animated() {
    TProgramOptions* options = ProgramOptions();
    return options ? options->GetBoolDef("NavStripAnimation", true) : true;
}

} // namespace

// Each phase moves the pattern down by 5 pixels, and the offset repeats every 4 phases. The first
// stripes start above the top edge so the shifted pattern still covers it. For example, height 60
// and phase 2 give a shift of 10 and k from -2 to 3, so the tops are -30, -10, 10, 30, 50 and 70.
std::vector<int> StripStripeTops(int height, uint32_t phase, bool animated) {
    if (!animated)
        phase = 1;
    std::vector<int> tops;
    const int shift = static_cast<int>(phase % 4) * 5;
    for (int k = -2; k <= height / StripeStep; ++k)
        tops.push_back(k * StripeStep + shift);
    return tops;
}

TLeftToolWindowStrip::TLeftToolWindowStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("TLeftToolWindowStrip");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TLeftToolWindowStrip::StartAutoShow() {
    if (startAutoShow_)
        startAutoShow_();
}

void TLeftToolWindowStrip::PlaceAtWorkAreaEdge(const QRect& workArea) {
    setGeometry(workArea.left(), workArea.top(), StripWidth, workArea.height());
}

// When animation is off, the phase is set back to 1 on every tick, so the stripes stay at the same
// tops even though the phase is then incremented.
void TLeftToolWindowStrip::Tick() {
    const bool animated = Animated();
    if (!animated)
        phase_ = 1;
    tops_ = StripStripeTops(height(), phase_, animated);
    ++phase_;
    update();
}

void TLeftToolWindowStrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing starts the animation again from phase 0.
    phase_ = 0;
    timer_.start();
    Tick();
}

void TLeftToolWindowStrip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

void TLeftToolWindowStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    for (int top : tops_)
        painter.fillRect(0, top, width(), StripeHeight, palette().color(QPalette::Button));
}

void TLeftToolWindowStrip::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    StartAutoShow();
}

void TLeftToolWindowStrip::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    StartAutoShow();
}

// The strip goes with the navigator only, never by a close request while it stands in for it.
void TLeftToolWindowStrip::closeEvent(QCloseEvent* event) {
    if (isVisible())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace korvane

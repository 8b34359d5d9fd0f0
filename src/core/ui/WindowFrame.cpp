#include "core/ui/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace korvane {

namespace {

// The frame the window manager last put around a window of ours: the guess for windows that
// are not on the screen yet.
QMargins lastFrame;

bool Frameless(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup ||
           type == Qt::ToolTip || type == Qt::SplashScreen || !window.isWindow();
}

QMargins MarginsShown(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

int TitleHeight(const QWidget& window, const QMargins& frame) {
    if (Frameless(window))
        return 0;
    const int styled = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return std::max(frame.top(), styled);
}

// Holds a placement made before the window's frame was known and redoes it, once, when the
// window manager has framed the window.
class TFramePlacement : public QObject {
public:
    TFramePlacement(QWidget& window, const QRect& outer, const QMargins& used, bool keepInnerSize)
        : QObject(&window), window_(window), outer_(outer), used_(used), keepInnerSize_(keepInnerSize) {
        setObjectName(QStringLiteral("FramePlacement"));
        window.installEventFilter(this);
    }
    void Renew(const QRect& outer, const QMargins& used, bool keepInnerSize) {
        outer_ = outer;
        used_ = used;
        keepInnerSize_ = keepInnerSize;
        pending_ = true;
    }
    // Still waiting for the frame, and not moved or sized by other means since.
    bool Pending() const { return pending_ && window_.geometry() == InnerOf(outer_, used_); }
    const QRect& Outer() const { return outer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != &window_ || !pending_ || !window_.isVisible() ||
            (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show))
            return false;
        if (Frameless(window_)) {
            pending_ = false;
            return false;
        }
        const QMargins shown = MarginsShown(window_);
        if (shown.isNull())
            return false; // not framed yet
        lastFrame = shown;
        pending_ = false;
        // A window maximized, or placed by other means before it was shown, keeps that place.
        const bool movedMeanwhile = type == QEvent::Show && window_.geometry() != InnerOf(outer_, used_);
        if (shown != used_ && window_.windowState() == Qt::WindowNoState && !movedMeanwhile) {
            QRect outer = outer_;
            if (keepInnerSize_)
                outer.setSize(OuterOf(window_.geometry(), shown).size());
            outer = TitleBarInside(outer, WorkAreaFor(window_, outer), TitleHeight(window_, shown));
            window_.setGeometry(InnerOf(outer, shown));
        }
        return false;
    }

private:
    QWidget& window_;
    QRect outer_;
    QMargins used_;
    bool keepInnerSize_;
    bool pending_ = true;
};

// The window's pending placement, if it has one (the class has no meta-object of its own, so
// it is found by its name).
TFramePlacement* PlacementOf(const QWidget& window) {
    return dynamic_cast<TFramePlacement*>(
        window.findChild<QObject*>(QStringLiteral("FramePlacement"), Qt::FindDirectChildrenOnly));
}

} // namespace

QRect InnerOf(const QRect& outer, const QMargins& frame) {
    return outer.marginsRemoved(frame);
}

QRect OuterOf(const QRect& inner, const QMargins& frame) {
    return inner.marginsAdded(frame);
}

QRect TitleBarInside(const QRect& outer, const QRect& workArea, int titleHeight) {
    QRect r = outer;
    const int lowest = std::max(workArea.top(), workArea.top() + workArea.height() - titleHeight);
    r.moveTop(std::clamp(r.top(), workArea.top(), lowest));
    const int rightmost = std::max(workArea.left(), workArea.left() + workArea.width() - r.width());
    r.moveLeft(std::clamp(r.left(), workArea.left(), rightmost));
    return r;
}

QMargins FrameMarginsOf(const QWidget& window) {
    if (Frameless(window))
        return {};
    // A window shown without a frame yet gets one from the window manager in a moment.
    const QMargins shown = MarginsShown(window);
    return shown.isNull() ? lastFrame : shown;
}

QRect FrameBounds(const QWidget& window) {
    if (!window.isVisible())
        if (const TFramePlacement* placement = PlacementOf(window); placement && placement->Pending())
            return placement->Outer();
    return OuterOf(window.geometry(), FrameMarginsOf(window));
}

QRect WorkAreaFor(const QWidget& window, const QRect& outer) {
    QScreen* screen = QGuiApplication::screenAt(QPoint(outer.center().x(), outer.top()));
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : outer;
}

void PlaceFrame(QWidget& window, const QRect& outer, bool keepInnerSize) {
    const QMargins frame = FrameMarginsOf(window);
    const QRect placed = TitleBarInside(outer, WorkAreaFor(window, outer), TitleHeight(window, frame));
    window.setGeometry(InnerOf(placed, frame));
    TFramePlacement* placement = PlacementOf(window);
    if (!placement)
        new TFramePlacement(window, placed, frame, keepInnerSize);
    else
        placement->Renew(placed, frame, keepInnerSize);
}

} // namespace korvane

#include "core/ui/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
    // The window system's own answer while shown: the widget's copy is renewed only when the
    // window moves.
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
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
// window manager has framed the window. The frame comes without an event of its own: once the
// window is shown it is looked for a few times a second for a while.
class TFramePlacement : public QObject {
public:
    TFramePlacement(QWidget& window, const QRect& outer, const QMargins& used, bool keepInnerSize)
        : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("FramePlacement"));
        look_.setInterval(50);
        connect(&look_, &QTimer::timeout, this, [this] {
            if (Check() || ++looks_ >= 60)
                look_.stop();
        });
        window.installEventFilter(this);
        Renew(outer, used, keepInnerSize);
    }
    void Renew(const QRect& outer, const QMargins& used, bool keepInnerSize) {
        outer_ = outer;
        used_ = used;
        keepInnerSize_ = keepInnerSize;
        pending_ = true;
        looks_ = 0;
        if (window_.isVisible())
            Look();
    }
    // Still waiting for the frame, and not moved or sized by other means since.
    bool Pending() const { return pending_ && window_.geometry() == InnerOf(outer_, used_); }
    const QRect& Outer() const { return outer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && pending_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            Look();
        return false;
    }

private:
    void Look() {
        if (!Check() && !look_.isActive())
            look_.start();
    }
    // True once the placement is done with: the frame is known (and the placement redone for it
    // when it differs from the one guessed), or the window keeps a place it got otherwise.
    bool Check() {
        if (!pending_)
            return true;
        if (!window_.isVisible())
            return false;
        if (Frameless(window_) || window_.windowState() != Qt::WindowNoState) {
            pending_ = false; // a maximized window keeps the place it has
            return true;
        }
        const QMargins shown = MarginsShown(window_);
        if (shown.isNull())
            return false; // not framed yet
        lastFrame = shown;
        pending_ = false;
        if (shown != used_) {
            QRect outer = outer_;
            if (keepInnerSize_)
                outer.setSize(OuterOf(window_.geometry(), shown).size());
            outer = TitleBarInside(outer, WorkAreaFor(window_, outer), TitleHeight(window_, shown));
            window_.setGeometry(InnerOf(outer, shown));
        }
        return true;
    }

    QWidget& window_;
    QRect outer_;
    QMargins used_;
    bool keepInnerSize_ = false;
    bool pending_ = true;
    QTimer look_;
    int looks_ = 0;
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

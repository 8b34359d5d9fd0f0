#pragma once
#include "shell/NavigatorStrip.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;

namespace korvane {

// Automatic hiding of the navigator: while "AutoHideLeftWindow" is on the navigator hides 1500 ms
// after the mouse leaves it, the strip takes its place at the work area's edge, and touching the
// strip brings it back 200 ms later. It watches the navigator's enter, leave, show and hide
// events itself. Main thread.
class TNavigatorAutoHide : public QObject {
    Q_OBJECT
public:
    struct Host {
        QWidget* Navigator = nullptr;
        std::function<bool()> AutoHideOn;        // the option AutoHideLeftWindow
        std::function<bool()> Minimised;         // the application is minimised
        std::function<bool()> CantShowMinimised; // [COMMON] CantShowMinimizedNavigator
        std::function<bool()> ShuttingDown;
        std::function<QRect()> WorkArea; // of the navigator's monitor
    };

    explicit TNavigatorAutoHide(Host host);
    ~TNavigatorAutoHide() override;

    // Whenever the navigator is shown, after the application is restored and after the auto-hide
    // command came from outside the navigator (the tray): with automatic hiding off a hidden
    // navigator comes back; with it on and the mouse inside, the hide timer starts.
    void UpdateAutoHideTimers();
    // The Auto hide command ran; `fromOutside`: not from the navigator under the mouse.
    void AutoHideCommandDone(bool fromOutside);
    // The strip was touched.
    void StartAutoShow();

    void AutoHideTimerFired();
    void AutoShowFired();
    // Hides the navigator into the strip now, as the hide timer does, when automatic hiding is
    // on and the application is not minimised: a desktop saved while it was hidden.
    void HideNow();

    bool AutoHidden() const { return autoHidden_; }
    bool MouseInside() const { return mouseInside_; }
    QTimer& AutoHideTimer() { return autoHideTimer_; }
    QTimer& AutoShowTimer() { return autoShow_; }
    TLeftToolWindowStrip& Strip() { return *strip_; }
    // Where managed windows may start: right of the strip while hiding is on, else right of
    // the navigator.
    int WorkAreaLeft() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NavigatorHidden();

    Host host_;
    std::unique_ptr<TLeftToolWindowStrip> strip_;
    QTimer autoHideTimer_;
    QTimer autoShow_;
    bool autoHidden_ = false;
    bool busy_ = false;
    bool mouseInside_ = false;
    bool treeIdle_ = false;
};

class TLeftToolWindow;
// Gives the navigator its automatic hiding: the controller (a child of the navigator), the Auto
// hide commands' follow-up and the window manager's left edge.
TNavigatorAutoHide* AttachNavigatorAutoHide(TLeftToolWindow& navigator);

} // namespace korvane

#include "shell/NavigatorAutoHide.h"

#include "core/ui/WindowFrame.h"
#include "settings/ProgramOptions.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorWindow.h"
#include "shell/ShellFlags.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane {

namespace {

// Clears a flag however the handler ends.
struct BusyScope {
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    bool& flag_;
};

} // namespace

TNavigatorAutoHide::TNavigatorAutoHide(Host host)
    : QObject(host.Navigator), host_(std::move(host)), strip_(std::make_unique<TLeftToolWindowStrip>()) {
    autoHideTimer_.setInterval(1500);
    autoHideTimer_.setSingleShot(true);
    autoShow_.setInterval(200);
    autoShow_.setSingleShot(true);
    connect(&autoHideTimer_, &QTimer::timeout, this, [this] { AutoHideTimerFired(); });
    connect(&autoShow_, &QTimer::timeout, this, [this] { AutoShowFired(); });
    strip_->SetStartAutoShow([this] { StartAutoShow(); });
    host_.Navigator->installEventFilter(this);
    if (host_.Navigator->isVisible())
        treeIdle_ = true;
}

TNavigatorAutoHide::~TNavigatorAutoHide() = default;

int TNavigatorAutoHide::WorkAreaLeft() const {
    if (host_.AutoHideOn() && !host_.Navigator->isVisible())
        return host_.WorkArea().left() + strip_->width();
    const QRect frame = FrameBounds(*host_.Navigator);
    return frame.x() + frame.width();
}

void TNavigatorAutoHide::UpdateAutoHideTimers() {
    if (!host_.AutoHideOn()) {
        if (!autoShow_.isActive()) {
            autoHideTimer_.stop();
            autoShow_.start();
        }
    } else if (!autoHideTimer_.isActive() && mouseInside_) {
        autoHideTimer_.start();
        autoShow_.stop();
    }
}

void TNavigatorAutoHide::AutoHideCommandDone(bool fromOutside) {
    if (!fromOutside)
        return;
    mouseInside_ = true;
    UpdateAutoHideTimers();
}

void TNavigatorAutoHide::StartAutoShow() {
    autoHideTimer_.stop();
    autoShow_.start();
}

void TNavigatorAutoHide::AutoHideTimerFired() {
    autoHideTimer_.stop();
    if (!treeIdle_ || busy_ || host_.Minimised())
        return;
    BusyScope busy(busy_);
    HideNow();
}

void TNavigatorAutoHide::HideNow() {
    if (!host_.AutoHideOn() || autoHidden_ || host_.Minimised())
        return;
    autoHidden_ = true;
    host_.Navigator->hide();
}

void TNavigatorAutoHide::AutoShowFired() {
    autoShow_.stop();
    if (busy_ || (host_.Minimised() && host_.CantShowMinimised()))
        return;
    BusyScope busy(busy_);
    if (!autoHidden_)
        return;
    QWidget* navigator = host_.Navigator;
    navigator->show();
    navigator->raise();
    navigator->activateWindow();
}

void TNavigatorAutoHide::NavigatorHidden() {
    if (host_.ShuttingDown()) {
        strip_->hide();
        return;
    }
    mouseInside_ = false;
    if (!host_.Minimised()) {
        strip_->PlaceAtWorkAreaEdge(host_.WorkArea());
        strip_->show();
    }
}

bool TNavigatorAutoHide::eventFilter(QObject* watched, QEvent* event) {
    if (watched != host_.Navigator)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        mouseInside_ = true;
        autoHideTimer_.stop();
        break;
    case QEvent::Leave:
        autoHideTimer_.start();
        break;
    case QEvent::Show:
        // However it came back (the strip, the tray, a login), it is no longer hidden.
        autoHidden_ = false;
        treeIdle_ = true;
        strip_->hide();
        UpdateAutoHideTimers();
        break;
    case QEvent::Hide:
        // Only a hide of our own leaves the strip: collapsing re-creates the window for a moment.
        if (autoHidden_)
            NavigatorHidden();
        break;
    default:
        break;
    }
    return false;
}

TNavigatorAutoHide* AttachNavigatorAutoHide(TLeftToolWindow& navigator) {
    TNavigatorAutoHide::Host host;
    host.Navigator = &navigator;
    host.AutoHideOn = [] {
        TProgramOptions* options = ProgramOptions();
        return options && options->GetBoolDef("AutoHideLeftWindow", false);
    };
    host.Minimised = [&navigator] { return navigator.isMinimized(); };
    host.CantShowMinimised = [] { return NavigatorIni().CantShowMinimizedNavigator; };
    host.ShuttingDown = [] { return ShellFlags().ShuttingDown; };
    host.WorkArea = [&navigator] {
        QScreen* s = navigator.screen() ? navigator.screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    };
    auto* autoHide = new TNavigatorAutoHide(std::move(host));
    for (const char* name : {"Action_AutoHideTBItem", "AutoHideTBItem"})
        if (QAction* action = navigator.ActionByName(name))
            // The tray's copy runs the item while the mouse is elsewhere.
            QObject::connect(action, &QAction::triggered, autoHide, [autoHide, &navigator] {
                autoHide->AutoHideCommandDone(!navigator.isVisible() ||
                                              !navigator.frameGeometry().contains(QCursor::pos()));
            });
    WindowManager().SetWorkAreaLeftProvider([autoHide] { return autoHide->WorkAreaLeft(); });
    return autoHide;
}

} // namespace korvane

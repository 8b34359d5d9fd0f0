/*
 * Holds the program's application object: it follows Qt's application state, relays activation,
 * deactivation and hiding to its registered listeners, and drives a tray icon whose image changes
 * on each UpdateTrayIcon call. A context click on the tray icon does not use Qt's built-in tray
 * menu; TrayContextRequested decides between bringing an open modal dialog forward and popping the
 * menu. Exit applies the starter-copy rule and then ends the event loop through ExitEventLoop,
 * which leaves every window open.
 */
#include "shell/KOApplication.h"

#include "core/Seam.h"
#include "core/ui/ImageListContainer.h"
#include "core/ui/QtText.h"
#include "shell/NavigatorInterface.h"
#include "shell/RunningTradingSystems.h"
#include "shell/ShellFlags.h"
#include "shell/StarterCopy.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QThread>
#include <QSystemTrayIcon>

#include <algorithm>

namespace korvane {

TKOApplication::TKOApplication()
    : tray_(std::make_unique<QSystemTrayIcon>()), trayMenu_(std::make_unique<QMenu>()) {
    // Seeded from the current state, since applicationStateChanged reports only later changes.
    active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { ApplicationStateChanged(state); });
    // Starts false although the member default is true, so OnAppActivate is relayed from
    // construction until SetStartupComplete(true) is called.
    startupComplete_ = false;
    // The menu is not handed to the icon: it must not open over a modal dialog.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only the context reason is handled; clicks and double clicks on the icon do nothing
        // here.
        if (reason == QSystemTrayIcon::Context)
            TrayContextRequested();
    });
}

bool TKOApplication::TrayContextRequested() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        return false;
    }
    trayMenu_->popup(QCursor::pos());
    return true;
}

TKOApplication::~TKOApplication() {
    tray_->hide();
}

void TKOApplication::AddListener(IApplicationListener* listener) {
    // A listener already in the list is not added again, so it is called once per event and one
    // RemoveListener call removes it.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TKOApplication::RemoveListener(IApplicationListener* listener) {
    std::erase(listeners_, listener);
}

void TKOApplication::ApplicationStateChanged(Qt::ApplicationState state) {
    const auto relay = [this](void (IApplicationListener::*event)(TKOApplication&)) {
        // Iterates a copy, so a listener may add or remove listeners, itself included, during its
        // call without breaking the loop.
        for (IApplicationListener* l : std::vector(listeners_))
            (l->*event)(*this);
    };
    switch (state) {
    case Qt::ApplicationActive:
        active_ = true;
        // active_ is updated either way; only the relay depends on startupComplete_ being false.
        if (!startupComplete_)
            relay(&IApplicationListener::OnAppActivate);
        break;
    case Qt::ApplicationInactive:
        active_ = false;
        relay(&IApplicationListener::OnAppDeactivate);
        break;
    // Other states, such as suspended, change nothing; OnAppRestore is not relayed from this
    // switch.
    case Qt::ApplicationHidden:
        relay(&IApplicationListener::OnAppMinimize);
        break;
    default:
        break;
    }
}

void TKOApplication::ShowStateImage(int index) {
    const TImageList* list = ImageListContainer().List(QStringLiteral("KOApplicationState_ImageList"));
    // An index past the list's end leaves the previous icon, but the icon is still shown whenever
    // a system tray exists.
    if (list && index < list->Count())
        tray_->setIcon(QIcon(list->Images[index]));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();
}

void TKOApplication::UpdateTrayIcon() {
    if (!trayEnabled_) {
        tray_->hide();
        return;
    }
    // Traced calls: logged out gives images 0, 2, 0, 2; logged in with a running trading system
    // gives 0, 3, 0, 3; logged in with none leaves blinkPhase_ true after one 0, so no later call
    // sets an image and the icon stays 0.
    if (!blinkPhase_) {
        blinkPhase_ = true;
        ShowStateImage(0);
    } else if (!ShellFlags().LoggedIn) {
        blinkPhase_ = false;
        ShowStateImage(2);
    } else if (const IRunningTradingSystems* systems = Seam<IRunningTradingSystems>();
               systems && systems->RunningTradingSystemCount() > 0) {
        blinkPhase_ = false;
        ShowStateImage(3);
    }
}

void TKOApplication::SetTrayHint(const std::string& text) {
    // The tooltip is only set when the cut text differs from the current one.
    const QString hint = ToQ(text).left(63);
    if (hint != tray_->toolTip())
        tray_->setToolTip(hint);
}

std::string TKOApplication::TrayHint() const {
    return FromQ(tray_->toolTip());
}

void TKOApplication::SetTrayEnabled(bool on) {
    // Enabling does not show the icon; the next UpdateTrayIcon call does.
    trayEnabled_ = on;
    if (!on)
        tray_->hide();
}

bool TKOApplication::TrayVisible() const {
    return tray_->isVisible();
}

void TKOApplication::RebuildTrayMenu() {
    // Without a bound navigator the menu is left empty.
    trayMenu_->clear();
    if (INavigator* navigator = Seam<INavigator>())
        navigator->FillTrayMenu(*trayMenu_, trayItems_.Names());
}

void TKOApplication::Exit() {
    // Set before the loop ends, so code running during shut-down can see Terminating().
    terminating_ = true;
    ApplyStarterCopyRule(QCoreApplication::applicationFilePath().toStdString());
    ExitEventLoop();
}

void ExitEventLoop() {
    // exit() outside a loop would end every later loop (a modal dialog's) at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

} // namespace korvane

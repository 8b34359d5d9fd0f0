/*
 * Uses one filter on the application object, which sees every object's events, and on any menu's
 * hide asks the window manager to stop the charts' menu lines.
 */
#include "shell/PopupMenuWatch.h"

#include "core/DetailedLog.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace korvane {

namespace {

class TPopupMenuWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched)) {
            try {
                WindowManager().StopChartMenuLines();
            } catch (const std::exception& e) {
                LogFailure("Stopping the chart menu lines", e); // the menu closes all the same
            }
        }
        // Returning false lets the hide event reach the menu unchanged.
        return false;
    }
};

} // namespace

namespace {

QPointer<TPopupMenuWatch> watch;

} // namespace

void InstallPopupMenuWatch() {
    if (watch || !qApp)
        return;
    watch = new TPopupMenuWatch(qApp);
    qApp->installEventFilter(watch);
}

// Deleting the filter takes it off the application and turns the QPointer null, so a later install
// works again.
void RemovePopupMenuWatch() {
    delete watch.data();
}

} // namespace korvane

#include "core/ui/MainThreadBinding.h"

#include "core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace korvane {

namespace {

// How long one drain may go on taking items; the item it is running then finishes.
constexpr std::chrono::milliseconds DrainBudget{20};

} // namespace

void BindMainThreadQueueToEventLoop() {
    MarkMainThread();
    // Drains run from a zero timer, not a posted event: the event loop runs timers only after it
    // has looked for input, while events posted during a pass over the posted events (by another
    // thread, or by the work itself) run in that same pass, which long work in slices and a busy
    // worker thread would then never leave.
    static QPointer<QTimer> drains;
    if (!drains && QCoreApplication::instance()) {
        drains = new QTimer(QCoreApplication::instance());
        drains->setSingleShot(true);
        drains->setInterval(0);
        QObject::connect(drains, &QTimer::timeout, [] {
            if (DrainMainThreadQueueWithin(DrainBudget).Left && drains)
                drains->start();
        });
    }
    SetMainThreadWakeup([] {
        QTimer* timer = drains;
        if (!timer)
            return;
        if (QThread::currentThread() == timer->thread())
            timer->start();
        else
            QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    });
}

} // namespace korvane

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
    // Drains run from a zero timer, each within a budget: the event loop runs a timer only after it
    // has looked for input, and a drain leaves what its budget did not reach to the next. A drain
    // run from a posted event until the queue was empty kept input waiting for as long as a worker
    // queued work as fast as the main thread took it (a big batch's chart refreshes).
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

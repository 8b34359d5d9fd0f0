#include "core/ui/MainThreadBinding.h"

#include "core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace korvane {

void BindMainThreadQueueToEventLoop() {
    MarkMainThread();
    SetMainThreadWakeup([] {
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { DrainMainThreadQueue(); }, Qt::QueuedConnection);
    });
}

} // namespace korvane

#include "shell/WheelHook.h"

#include "shell/ChartActionState.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace korvane {

TMouseWheelHook::TMouseWheelHook() {
    QCoreApplication::instance()->installEventFilter(this);
}

TMouseWheelHook::~TMouseWheelHook() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TMouseWheelHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (posted_ && wheel->timestamp() == lastTimestamp_ && wheel->globalPosition() == lastPosition_ &&
        wheel->angleDelta() == lastDelta_)
        return false; // the same turn, propagating to a parent
    auto* chart = dynamic_cast<IChartWindowState*>(WindowManager().ActiveWindow());
    auto* form = dynamic_cast<QWidget*>(chart);
    if (!chart || !form || QApplication::activeWindow() != form || !chart->ChartBody())
        return false;
    posted_ = true;
    lastTimestamp_ = wheel->timestamp();
    lastPosition_ = wheel->globalPosition();
    lastDelta_ = wheel->angleDelta();
    QCoreApplication::postEvent(chart->ChartBody(),
                                new TChartWheelEvent(wheel->angleDelta(), wheel->globalPosition(),
                                                     wheel->modifiers(), wheel->buttons()));
    return false;
}

} // namespace korvane

#pragma once
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>

namespace korvane {

// The wheel turned anywhere while a chart window is the active window, posted to its body with
// the turn's own values.
class TChartWheelEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1409);
    TChartWheelEvent(QPoint angleDelta, QPointF globalPosition, Qt::KeyboardModifiers modifiers,
                     Qt::MouseButtons buttons)
        : QEvent(EventType), AngleDelta(angleDelta), GlobalPosition(globalPosition), Modifiers(modifiers),
          Buttons(buttons) {}

    const QPoint AngleDelta;
    const QPointF GlobalPosition;
    const Qt::KeyboardModifiers Modifiers;
    const Qt::MouseButtons Buttons;
};

// Watches every event the application delivers (installed on the application object): a wheel
// turn while the window manager's active window is a chart window that is also the screen's
// active window posts one TChartWheelEvent to that window's body, whatever control the wheel was
// over. The wheel event itself goes on unchanged. Installed for the life of the object; main
// thread.
class TMouseWheelHook : public QObject {
public:
    TMouseWheelHook();
    ~TMouseWheelHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One turn reaches the filter once for each widget it propagates through; it is posted once.
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
    QPoint lastDelta_;
    bool posted_ = false;
};

} // namespace korvane

// The wheel goes to the active chart window's body whatever control it was turned over; with a
// list window active nothing is posted.
#include "shell/WheelHook.h"
#include "shell/TestWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace korvane::test {
namespace {

// Records the chart wheel events that reach a widget.
class WheelRecorder : public QObject {
public:
    struct Turn {
        QPoint AngleDelta;
        QPointF GlobalPosition;
        Qt::KeyboardModifiers Modifiers;
    };
    std::vector<Turn> seen;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == TChartWheelEvent::EventType) {
            const auto* e = static_cast<TChartWheelEvent*>(event);
            seen.push_back({e->AngleDelta, e->GlobalPosition, e->Modifiers});
        }
        return false;
    }
};

void TurnWheel(QWidget* over, QPoint delta, quint64 timestamp) {
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    wheel.setTimestamp(timestamp);
    QApplication::sendEvent(over, &wheel);
    QCoreApplication::sendPostedEvents();
}

class WheelHookTest : public ::testing::Test {
protected:
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        WindowManager().Reset();
    }
};

TEST_F(WheelHookTest, TurnOverAnyControlOfTheActiveChartReachesItsBody) {
    TMouseWheelHook hook;
    TChartDouble chart;
    auto* edit = new QLineEdit(&chart); // a control that is not the body
    WheelRecorder body;
    chart.body->installEventFilter(&body);
    chart.show();
    WindowManager().ActivateManagedWindow(&chart);
    QApplication::setActiveWindow(&chart);
    ASSERT_EQ(WindowManager().ActiveWindow(), &chart);

    TurnWheel(edit, QPoint(0, -120), 1000);
    ASSERT_EQ(body.seen.size(), 1u); // once, though the turn propagates to the parents
    EXPECT_EQ(body.seen[0].AngleDelta, QPoint(0, -120));
    EXPECT_EQ(body.seen[0].Modifiers, Qt::ControlModifier);
    EXPECT_EQ(body.seen[0].GlobalPosition, edit->mapToGlobal(QPointF(5, 5)));
    TurnWheel(chart.body, QPoint(0, 240), 1001);
    ASSERT_EQ(body.seen.size(), 2u);
    EXPECT_EQ(body.seen[1].AngleDelta, QPoint(0, 240));
}

TEST_F(WheelHookTest, NothingIsPostedWhileAListWindowOrNoChartIsActive) {
    TMouseWheelHook hook;
    TChartDouble chart;
    WheelRecorder body;
    chart.body->installEventFilter(&body);
    chart.show();
    TListWindow list("TOpenPositionsWindow");
    list.show();
    WindowManager().ActivateManagedWindow(&list);
    QApplication::setActiveWindow(&list);
    TurnWheel(chart.body, QPoint(0, 120), 2000);
    // The chart is the manager's active window but another form has the screen.
    WindowManager().ActivateManagedWindow(&chart);
    QApplication::setActiveWindow(&list);
    TurnWheel(chart.body, QPoint(0, 120), 2001);
    EXPECT_TRUE(body.seen.empty());
}

} // namespace
} // namespace korvane::test

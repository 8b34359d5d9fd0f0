#include "shell/NavigatorAutoHide.h"

#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

bool ProcessEventsUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(NavigatorStrip, StillStripesStandAtFixedPlacesAndFillTheHeight) {
    const std::vector<int> still = StripStripeTops(700, 6, false);
    ASSERT_EQ(still.size(), 38u) << "a 700-pixel strip: 700 / 20 + 3 stripes";
    EXPECT_EQ(std::vector<int>(still.begin(), still.begin() + 4), (std::vector<int>{-35, -15, 5, 25}));
    EXPECT_EQ(StripStripeTops(700, 2, false), still) << "the phase does not move them";
    EXPECT_EQ(StripStripeTops(700, 6, true).front(), -30) << "animated: phase 6 shifts by 10";
}

TEST(NavigatorStrip, StandsAtTheWorkAreaEdgeAndRefusesToCloseWhileShown) {
    TLeftToolWindowStrip strip;
    strip.PlaceAtWorkAreaEdge(QRect(40, 10, 1200, 700));
    EXPECT_EQ(strip.geometry(), QRect(40, 10, 3, 700));
    strip.show();
    EXPECT_TRUE(strip.Timer().isActive());
    EXPECT_EQ(strip.StripeTops().size(), 38u) << "painted once at once";
    EXPECT_FALSE(strip.close());
    strip.hide();
    EXPECT_FALSE(strip.Timer().isActive());
}

// A plain window stands for the navigator; the option and the application state are the test's.
class AutoHide : public ::testing::Test {
protected:
    AutoHide() {
        navigator.setGeometry(400, 100, 200, 500); // away from the cursor
        TNavigatorAutoHide::Host host;
        host.Navigator = &navigator;
        host.AutoHideOn = [this] { return autoHideOn; };
        host.Minimised = [this] { return minimised; };
        host.CantShowMinimised = [] { return true; };
        host.ShuttingDown = [] { return false; };
        host.WorkArea = [] { return QRect(0, 0, 1200, 700); };
        controller = new TNavigatorAutoHide(std::move(host));
        navigator.show();
    }
    void Send(QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(&navigator, &event);
    }

    QWidget navigator;
    TNavigatorAutoHide* controller = nullptr; // a child of the navigator
    bool autoHideOn = true;
    bool minimised = false;
};

TEST_F(AutoHide, HidesAfterTheMouseLeavesAndComesBackFromTheStrip) {
    EXPECT_EQ(controller->AutoHideTimer().interval(), 1500);
    EXPECT_EQ(controller->AutoShowTimer().interval(), 200);
    Send(QEvent::Enter);
    Send(QEvent::Leave);
    ASSERT_TRUE(controller->AutoHideTimer().isActive());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !navigator.isVisible(); }));
    EXPECT_TRUE(controller->AutoHidden());
    EXPECT_TRUE(controller->Strip().isVisible());
    EXPECT_EQ(controller->Strip().geometry(), QRect(0, 0, 3, 700));
    EXPECT_EQ(controller->WorkAreaLeft(), 3) << "managed windows start right of the strip";

    controller->Strip().StartAutoShow(); // the mouse touches the strip
    EXPECT_TRUE(controller->AutoShowTimer().isActive());
    ASSERT_TRUE(ProcessEventsUntil([&] { return navigator.isVisible(); }));
    EXPECT_FALSE(controller->AutoHidden());
    EXPECT_FALSE(controller->Strip().isVisible());
}

TEST_F(AutoHide, SwitchingItOffFromTheTrayShowsTheHiddenNavigator) {
    Send(QEvent::Enter);
    controller->AutoHideTimerFired();
    ASSERT_FALSE(navigator.isVisible());
    autoHideOn = false;
    controller->AutoHideCommandDone(true);
    EXPECT_TRUE(controller->AutoShowTimer().isActive());
    ASSERT_TRUE(ProcessEventsUntil([&] { return navigator.isVisible(); }));
}

TEST_F(AutoHide, ShownByOtherMeansItHidesAgainLater) {
    controller->HideNow();
    ASSERT_TRUE(controller->AutoHidden());
    navigator.show(); // the tray or a login brings it back, not the strip
    EXPECT_FALSE(controller->AutoHidden());
    EXPECT_FALSE(controller->Strip().isVisible());
    controller->AutoHideTimerFired();
    EXPECT_FALSE(navigator.isVisible());
}

TEST_F(AutoHide, NeitherHidesNorShowsWhileMinimised) {
    minimised = true;
    controller->AutoHideTimerFired();
    EXPECT_TRUE(navigator.isVisible());
    minimised = false;
    controller->AutoHideTimerFired();
    ASSERT_FALSE(navigator.isVisible());
    minimised = true;
    controller->AutoShowFired();
    EXPECT_FALSE(navigator.isVisible()) << "CantShowMinimizedNavigator keeps it hidden";
}

TEST_F(AutoHide, StaysWhileAutomaticHidingIsOff) {
    autoHideOn = false;
    Send(QEvent::Enter);
    controller->AutoHideTimerFired();
    EXPECT_TRUE(navigator.isVisible());
    EXPECT_FALSE(controller->Strip().isVisible());
}

} // namespace
} // namespace korvane

#include "shell/ResizeSplash.h"

#include "TestWindows.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ResizeSplash, GradientFollowsTheIntegerRule) {
    const QColor start = TfrmSplashForResize::StartColour();
    EXPECT_EQ(start.rgb() & 0xFFFFFF, 0xCDDFF5u) << "the colour value 16113613 read as blue-green-red";
    const QColor middle = GradientColour(start, Qt::white, 50, 100);
    EXPECT_EQ(middle.red(), 230);
    EXPECT_EQ(middle.green(), 239); // 223 + 50 x 32 / 100 = 223 + 16
    EXPECT_EQ(middle.blue(), 250);  // 245 + 50 x 10 / 100
    EXPECT_EQ(GradientColour(start, Qt::white, 0, 100), start);
    EXPECT_EQ(GradientColour(start, Qt::white, 99, 100).red(), 254) << "the last row is not yet white";
}

TEST(ResizeSplash, PaintsTheGradientDownItsRows) {
    TfrmSplashForResize splash;
    splash.resize(40, 100);
    QImage image(splash.size(), QImage::Format_RGB32);
    splash.render(&image);
    EXPECT_EQ(QColor(image.pixel(20, 50)).red(), 230);
    EXPECT_EQ(QColor(image.pixel(20, 1)).red(), 205);
}

TEST(ResizeSplash, IsCreatedHiddenAndHiddenAgainAfterANeighbourResize) {
    TfrmSplashForResize splash;
    EXPECT_FALSE(splash.isVisible());
    SetResizeSplash(&splash);
    splash.show();
    test::TListWindow window("TSpreadsheetWindow");
    window.BeginSizeMove();
    window.EndSizeMove(false);
    EXPECT_FALSE(splash.isVisible());
    SetResizeSplash(nullptr);
    WindowManager().Reset();
}

} // namespace
} // namespace korvane

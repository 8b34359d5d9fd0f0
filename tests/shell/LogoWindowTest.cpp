// The logo's picture drawn on another thread is what its labels paint, so that the start-up can
// show it without font work on the main thread.
#include "shell/LogoWindow.h"

#include "core/GlobalVar.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

namespace korvane {
namespace {

QImage DrawnOnAnotherThread(const TLogoLook& look) {
    QImage image;
    std::thread([&] { image = DrawLogo(look); }).join();
    return image;
}

QImage Grabbed(TLogoWindow& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

testing::AssertionResult SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.width() << "x" << a.height() << " and "
                                           << b.width() << "x" << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return testing::AssertionFailure()
                       << "first difference at " << x << "," << y << ": " << std::hex << a.pixel(x, y)
                       << " and " << b.pixel(x, y);
    return testing::AssertionSuccess();
}

std::shared_future<QImage> Ready(const QImage& image) {
    std::promise<QImage> drawn;
    drawn.set_value(image);
    return drawn.get_future().share();
}

// The shipped logo (the name and the version line), and a branded one: logo.ini's bitmap, the
// line's colour and a height below the bottom, which puts the line 2 pixels above it.
TEST(LogoWindow, PictureDrawnOnAnotherThreadIsWhatTheLabelsPaint) {
    {
        TLogoWindow window;
        const QImage drawn = DrawnOnAnotherThread(window.StartupLook());
        EXPECT_TRUE(SamePixels(drawn, Grabbed(window)));
    }
    QImage bitmap(300, 200, QImage::Format_RGB32);
    bitmap.fill(QColor(20, 90, 160));
    for (int x = 0; x < 300; x += 3)
        bitmap.setPixelColor(x, x % 200, Qt::yellow);
    ASSERT_TRUE(bitmap.save(QString::fromStdString(ProgramFolder() + "TestLogo.bmp")));
    test::WriteFile(ProgramFolder() + "logo.ini",
                    "[main]\nlogofilename=TestLogo.bmp\nVersionLabelY=250\nVersionLabelColor=255\n");
    TLogoWindow branded;
    std::filesystem::remove(ProgramFolder() + "logo.ini");
    std::filesystem::remove(ProgramFolder() + "TestLogo.bmp");
    const TLogoLook look = branded.StartupLook();
    EXPECT_EQ(look.VersionColour, QColor(255, 0, 0));
    const QImage drawn = DrawnOnAnotherThread(look);
    EXPECT_TRUE(SamePixels(drawn, Grabbed(branded)));
    const QLabel* version = branded.findChild<QLabel*>(QStringLiteral("VersionLabel"));
    EXPECT_EQ(version->geometry().bottom(), 200 - 2 - 1);
    EXPECT_EQ(version->geometry().right(), 300 - 4 - 1);
}

// The start-up logo paints the picture it is given, its labels hidden; shown again as the about
// box it paints its labels. A drawing that failed leaves the labels' look.
TEST(LogoWindow, GivenPictureStandsInForTheLabelsAtStartUpOnly) {
    TLogoWindow window;
    const QImage labels = DrawLogo(window.StartupLook());
    QImage marked(window.size(), QImage::Format_RGB32);
    marked.fill(Qt::red);
    window.UsePicture(Ready(marked));
    window.show();
    EXPECT_TRUE(SamePixels(Grabbed(window), marked));
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("VersionLabel"))->isVisible());
    window.hide();
    window.SetMode(TLogoWindow::Mode::About);
    window.show();
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("VersionLabel"))->isVisible());
    EXPECT_TRUE(SamePixels(Grabbed(window), labels));
    window.AllowClose();

    TLogoWindow failed;
    std::promise<QImage> broken;
    broken.set_exception(std::make_exception_ptr(std::runtime_error("no memory")));
    failed.UsePicture(broken.get_future().share());
    failed.show();
    EXPECT_TRUE(SamePixels(Grabbed(failed), labels));
    EXPECT_TRUE(failed.findChild<QLabel*>(QStringLiteral("VersionLabel"))->isVisible());
    failed.AllowClose();
}

// The logo kept from an earlier start paints until the drawn one is ready; a drawn one that
// differs repaints the window by itself.
TEST(LogoWindow, KeptPictureShowsUntilTheDrawnOneIsReady) {
    TLogoWindow window;
    const TLogoLook look = window.StartupLook();
    QImage kept = LogoCanvas(look);
    kept.fill(Qt::red);
    std::promise<QImage> drawing;
    window.UsePicture(drawing.get_future().share(), kept);
    struct TPaintCount : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    window.installEventFilter(&count);
    const auto paintedWithin = [&count](int ms) {
        const QDeadlineTimer deadline(ms);
        while (count.Paints == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return count.Paints > 0;
    };
    window.show();
    ASSERT_TRUE(paintedWithin(5000));
    EXPECT_TRUE(SamePixels(Grabbed(window), kept));
    count.Paints = 0;
    const QImage drawn = DrawLogo(look);
    drawing.set_value(drawn);
    EXPECT_TRUE(paintedWithin(5000));
    EXPECT_TRUE(SamePixels(Grabbed(window), drawn));
    window.AllowClose();
}

// Help > About: the logo in its about mode, modal, closed by a click on it.
TEST(LogoWindow, AboutBoxIsModalAndAClickClosesIt) {
    TLogoWindow logo;
    bool modal = false, closingShown = true;
    TLogoWindow::Mode mode = TLogoWindow::Mode::Startup;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!logo.isVisible())
            return;
        driver.stop();
        modal = QApplication::activeModalWidget() == &logo;
        mode = logo.CurrentMode();
        closingShown = logo.findChild<QLabel*>("Closing_Label")->isVisible();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), logo.mapToGlobal(QPointF(20, 20)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&logo, &press);
    });
    driver.start();
    logo.ShowAbout();
    EXPECT_TRUE(modal);
    EXPECT_EQ(mode, TLogoWindow::Mode::About);
    EXPECT_FALSE(closingShown);
    EXPECT_FALSE(logo.isVisible());
}

} // namespace
} // namespace korvane

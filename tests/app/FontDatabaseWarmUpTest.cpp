// The font thread draws the first window's picture once its database is filled, on its own thread,
// and never keeps the program waiting when there is nothing to draw.
#include "FontDatabaseWarmUp.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(FontDatabaseWarmUp, DrawsOnItsThreadOnceTheDatabaseIsFilled) {
    korvane::TFontDatabaseWarmUp fonts;
    fonts.ApplicationMade();
    std::thread::id drawnOn;
    bool familiesKnown = false;
    const std::shared_future<QImage> image = fonts.Draw([&] {
        drawnOn = std::this_thread::get_id();
        familiesKnown = !QFontDatabase::families().isEmpty();
        return QImage(3, 2, QImage::Format_RGB32);
    });
    ASSERT_TRUE(image.valid());
    EXPECT_EQ(image.get().size(), QSize(3, 2));
    EXPECT_NE(drawnOn, std::this_thread::get_id());
    EXPECT_TRUE(familiesKnown);
    EXPECT_FALSE(fonts.Draw([] { return QImage(); }).valid()) << "one drawing";
    fonts.Join();
}

// Without a drawing, or told there is no application object, the thread still ends.
TEST(FontDatabaseWarmUp, EndsWithoutADrawing) {
    {
        korvane::TFontDatabaseWarmUp fonts;
        fonts.ApplicationMade();
        fonts.Join();
    }
    korvane::TFontDatabaseWarmUp fonts;
    fonts.Wait(); // as if the application object never came
    EXPECT_FALSE(fonts.Draw([] { return QImage(1, 1, QImage::Format_RGB32); }).valid());
    fonts.Join();
}

} // namespace

/*
 * Checks that, once BindGlobalsToWidgets has run, colour lookups read the application palette and
 * return colours as 0x00BBGGRR, and that LoadBrandSettings sets the window icon from ko.ico in the
 * program folder. The image is saved with PNG data under the .ico name.
 */
#include "core/ui/GlobalVarBinding.h"
#include "core/Color.h"
#include "core/GlobalVar.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

using namespace korvane;

TEST(GlobalVarBinding, SystemColoursAndTheIconComeFromTheToolkit) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
    QApplication::setPalette(palette);
    BindGlobalsToWidgets();
    // Red 0x10, green 0x20 and blue 0x30 come back as 0x302010. On this dark colour the
    // contrasting text colour is white.
    EXPECT_EQ(ColorToRGB(static_cast<int32_t>(0xFF000005)), 0x302010u); // the window colour, as 0x00BBGGRR
    EXPECT_EQ(ContrastTextColor(static_cast<int32_t>(0xFF000005)), 0xFFFFFF);

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(ProgramFolder() + "ko.ico"), "PNG"));
    LoadBrandSettings();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Clearing both hooks leaves later tests in the process without the toolkit bindings.
    SetSystemColorResolver(nullptr);
    SetApplicationIconLoader(nullptr);
}

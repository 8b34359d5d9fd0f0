// Windows placed by their outer bounds, and dialogs centred on their owner or the work area.
#include "core/ui/WindowFrame.h"
#include "core/ui/LayoutDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A window manager's frame: borders of 4 and a title bar of 24 above the inner area.
const QMargins Frame(4, 24, 4, 4);

TEST(WindowFrame, InnerAndOuterBoundsGoBothWaysThroughTheFrame) {
    const QRect outer(214, 0, 570, 610);
    const QRect inner = InnerOf(outer, Frame);
    EXPECT_EQ(inner, QRect(218, 24, 562, 582)) << "the title bar lies inside the outer bounds";
    EXPECT_EQ(OuterOf(inner, Frame), outer);
    EXPECT_EQ(OuterOf(InnerOf(outer, {}), {}), outer);
}

TEST(WindowFrame, TheTitleBarIsKeptInsideTheWorkArea) {
    const QRect work(0, 0, 1600, 1000);
    const struct {
        QRect outer, expected;
    } cases[] = {
        {{214, 0, 570, 610}, {214, 0, 570, 610}},       // inside: unchanged
        {{0, -24, 210, 1000}, {0, 0, 210, 1000}},       // above the screen, as a walked navigator
        {{300, 990, 400, 300}, {300, 976, 400, 300}},   // only its title bar's height stays on
        {{1500, 100, 400, 300}, {1200, 100, 400, 300}}, // its right end off the screen
        {{-50, 100, 400, 300}, {0, 100, 400, 300}},
        {{500, 100, 1800, 300}, {0, 100, 1800, 300}}, // wider than the area: from its left edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleBarInside(c.outer, work, 24), c.expected) << c.outer.x() << "," << c.outer.y();
    EXPECT_EQ(TitleBarInside({10, 5, 100, 100}, {0, 30, 1600, 970}, 24).top(), 30) << "below a top panel";
}

TEST(WindowFrame, APlacedWindowReadsBackTheBoundsItWasGiven) {
    QWidget window;
    const QRect outer(214, 40, 570, 610);
    PlaceFrame(window, outer);
    EXPECT_EQ(FrameBounds(window), outer) << "before it is shown";
    window.show();
    EXPECT_EQ(FrameBounds(window), outer) << "once shown";
    EXPECT_EQ(window.geometry(), InnerOf(outer, FrameMarginsOf(window)));
    PlaceFrame(window, {0, -30, 300, 200});
    EXPECT_EQ(FrameBounds(window).topLeft(), QPoint(0, 0));
}

// A dialog larger than its owner (the navigator's column) opens in the middle of the work area;
// one that fits its owner (a chart) in the middle of the owner.
TEST(WindowFrame, DialogsAreCentredOnAnOwnerThatHoldsThemElseOnTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget narrow;
    PlaceFrame(narrow, {work.left(), work.top(), 190, work.height()});
    narrow.show();
    QWidget wide;
    PlaceFrame(wide, {work.left() + 200, work.top() + 10, 600, 500});
    wide.show();
    for (QWidget* owner : {&narrow, &wide}) {
        TLayoutDialog dialog(owner);
        dialog.resize(300, 200);
        dialog.show();
        const QRect area = owner == &narrow ? work : FrameBounds(wide);
        const QPoint centre = FrameBounds(dialog).center();
        EXPECT_LE(std::abs(centre.x() - area.center().x()), 1) << (owner == &narrow ? "narrow" : "wide");
        EXPECT_LE(std::abs(centre.y() - area.center().y()), 1);
        EXPECT_EQ(dialog.size(), QSize(300, 200));
    }
}

} // namespace
} // namespace korvane

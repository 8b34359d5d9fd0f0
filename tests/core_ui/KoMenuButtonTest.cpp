/*
 * Checks TKoMenuButton with keyboard clicks. Without a drop-down menu the button only emits
 * clicked. With a menu it also pops the menu at its bottom-left corner in global coordinates and
 * reports MenuShown while the menu is visible. A menu destroyed while set is dropped, so the
 * button goes back to plain clicks.
 */
#include "core/ui/KoMenuButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

// Sends both press and release, since a QPushButton emits clicked when the space key is released,
// not when it is pressed.
void PressSpace(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(KoMenuButton, KeyboardClickDropsTheMenuAtTheBottomLeftAndWithoutMenuClicksPlainly) {
    auto button = std::make_unique<TKoMenuButton>(QStringLiteral("Reset"));
    button->setGeometry(40, 40, 90, 26);
    button->show();
    int clicks = 0;
    QObject::connect(button.get(), &QPushButton::clicked, [&] { ++clicks; });
    PressSpace(button.get());
    EXPECT_EQ(clicks, 1) << "without a menu it is a plain button";

    QMenu menu;
    menu.addAction(QStringLiteral("Lite"));
    menu.addAction(QStringLiteral("Professional"));
    button->SetDropDownMenu(&menu);
    // This press also emits clicked, which is why the final count is 3 after three presses.
    PressSpace(button.get());
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(button->MenuShown());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(button->rect().bottomLeft()));
    menu.hide();
    EXPECT_FALSE(button->MenuShown());

    {
        QMenu gone;
        button->SetDropDownMenu(&gone);
    }
    EXPECT_EQ(button->DropDownMenu(), nullptr) << "a destroyed menu is forgotten";
    PressSpace(button.get());
    EXPECT_EQ(clicks, 3);
}

} // namespace
} // namespace korvane

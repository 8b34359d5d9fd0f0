// The colour button's palette: a swatch picks its colour (one signal, none for the same colour),
// and "Other" goes on to the colour dialog.
#include "core/ui/ColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace korvane;

namespace {

// Once the palette pops up, `act` gets it.
void OnPalette(const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        timer->stop();
        timer->deleteLater();
        act(popup);
    });
    timer->start();
}

} // namespace

TEST(ColorButton, ASwatchOfThePalettePicksItsColour) {
    TColorButton button;
    button.SetPalette({Qt::white, Qt::red, Qt::green, Qt::blue}, 2, QStringLiteral("Other"));
    button.SetColor(Qt::white);
    std::vector<QColor> picked;
    QObject::connect(&button, &TColorButton::ColorChanged, [&](const QColor& c) { picked.push_back(c); });
    button.show();
    OnPalette([](QWidget* popup) { popup->findChild<QToolButton*>(QStringLiteral("Swatch2"))->click(); });
    button.click();
    EXPECT_EQ(button.Color(), QColor(Qt::green));
    OnPalette([](QWidget* popup) { popup->findChild<QToolButton*>(QStringLiteral("Swatch2"))->click(); });
    button.click();
    EXPECT_EQ(picked, (std::vector<QColor>{QColor(Qt::green)})) << "the same colour again is no change";

    // "Other" closes the palette and opens the colour dialog, whose choice counts.
    auto* waitForDialog = new QTimer;
    waitForDialog->setInterval(5);
    QObject::connect(waitForDialog, &QTimer::timeout, [waitForDialog] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            waitForDialog->stop();
            waitForDialog->deleteLater();
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        }
    });
    OnPalette([waitForDialog](QWidget* popup) {
        waitForDialog->start();
        popup->findChild<QPushButton*>(QStringLiteral("OtherButton"))->click();
    });
    button.click();
    EXPECT_EQ(button.Color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(picked.size(), 2u);
}

#include "core/ui/DialogPlacement.h"

#include "core/Rounding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane {

void CentreOnWorkArea(QWidget& window) {
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The work area's right and bottom edges lie one past its last pixel.
    const double left = (area.left() + area.left() + area.width()) / 2.0 - window.width() / 2.0;
    const double top = (area.top() + area.top() + area.height()) / 2.0 - window.height() / 2.0;
    window.move(static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)));
}

} // namespace korvane

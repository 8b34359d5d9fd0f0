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
    // move() places the window's frame, so the frame is what is centred. The work area's right and
    // bottom edges lie one past its last pixel.
    const QSize size = window.frameGeometry().size();
    const double left = (area.left() + area.left() + area.width()) / 2.0 - size.width() / 2.0;
    const double top = (area.top() + area.top() + area.height()) / 2.0 - size.height() / 2.0;
    window.move(static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)));
}

} // namespace korvane

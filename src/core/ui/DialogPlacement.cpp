#include "core/ui/DialogPlacement.h"

#include "core/Rounding.h"
#include "core/ui/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane {

namespace {

const QWidget* OwnerOf(const QWidget& window) {
    return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

// The frame of the given size centred in the area. The area's right and bottom edges lie one
// past its last pixel.
QRect CentredIn(const QRect& area, QSize size) {
    const double left = (area.left() + area.left() + area.width()) / 2.0 - size.width() / 2.0;
    const double top = (area.top() + area.top() + area.height()) / 2.0 - size.height() / 2.0;
    return {static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)), size.width(),
            size.height()};
}

} // namespace

void CentreOnWorkArea(QWidget& window) {
    const QWidget* owner = OwnerOf(window);
    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    PlaceFrame(window, CentredIn(screen->availableGeometry(), FrameBounds(window).size()), true);
}

void CentreOnOwner(QWidget& dialog) {
    const QWidget* owner = OwnerOf(dialog);
    const QSize size = FrameBounds(dialog).size();
    if (!owner || !owner->isVisible()) {
        CentreOnWorkArea(dialog);
        return;
    }
    const QRect ownerBounds = FrameBounds(*owner);
    if (ownerBounds.width() < size.width() || ownerBounds.height() < size.height()) {
        CentreOnWorkArea(dialog);
        return;
    }
    PlaceFrame(dialog, CentredIn(ownerBounds, size), true);
}

} // namespace korvane

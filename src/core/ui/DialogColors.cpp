#include "core/ui/DialogColors.h"

namespace korvane {

QVector<QColor> StandardPalette() {
    static const QRgb rgb[] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xBFD7BF, 0x000000, 0x7F0000,
                               0x007F00, 0x00007F, 0x9FBFEF, 0xBFBFBF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                               0xFFF7EF, 0x7F7F7F, 0x7F7F00, 0x007F7F, 0x7F007F, 0x9F9F9F};
    QVector<QColor> colors;
    for (QRgb c : rgb)
        colors.push_back(QColor(c));
    return colors;
}

} // namespace korvane

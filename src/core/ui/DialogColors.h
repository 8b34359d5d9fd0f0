#pragma once
#include <QColor>
#include <QVector>

namespace korvane {

// The 20 colours the colour buttons of the dialogs offer.
QVector<QColor> StandardPalette();

} // namespace korvane

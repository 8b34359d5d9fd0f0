#pragma once
#include <QColor>
#include <QVector>

namespace korvane {

// The 20 colours the dialogs' colour buttons offer, in rows of five.
QVector<QColor> StandardPalette();

} // namespace korvane

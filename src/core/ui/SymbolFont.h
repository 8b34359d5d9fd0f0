#pragma once
#include <QChar>
#include <QFont>
#include <QString>

namespace korvane {

// The symbol font's characters drawn through a free font that the set-up installs: files keep
// the symbol character (for example "J", or "A" and "B" for the up and down arrows of the
// quote grids); windows show SymbolGlyph of it in SymbolFont. Any thread for the glyph; fonts
// on the main thread.

// The font that draws the symbols, at that point size.
QFont SymbolFont(qreal pointSize);
// The Unicode symbol drawn for a symbol character; any other character stands for itself.
QString SymbolGlyph(QChar code);

} // namespace korvane

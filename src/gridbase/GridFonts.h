#pragma once
#include "settings/FontDesc.h"

#include <QColor>
#include <QFont>

namespace korvane {

// The boundary between the model's fonts and colours and the widgets' ones.
QFont ToQFont(const TFontDesc& font);
// A chosen font with the colour and character set of `base`, which a font dialog does not offer.
TFontDesc FromQFont(const QFont& font, const TFontDesc& base);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Zoom steps of the grid fonts: a size above 25 does not grow, one below 5 does not shrink;
// otherwise the size moves by 2. True when the size changed.
bool GrowFontSize(TFontDesc& font);
bool ShrinkFontSize(TFontDesc& font);

} // namespace korvane

#include "core/ui/SymbolFont.h"

#include <array>
#include <utility>

namespace korvane {

namespace {

// DejaVu Sans (fonts-dejavu-core) covers every one of these.
constexpr char32_t PickerGlyphs[65] = {
    // 74 to 121: arrows, shapes, signs
    U'←', U'↑', U'→', U'↓', U'↔', U'↕', U'↖', U'↗', U'↘', U'↙', U'⇐', U'⇑', U'⇒', U'⇓', U'■', U'□', U'▲',
    U'△', U'▶', U'▷', U'▼', U'▽', U'◀', U'◁', U'◆', U'◇', U'○', U'●', U'◎', U'★', U'☆', U'☀', U'☁', U'☂',
    U'☎', U'☑', U'☒', U'☺', U'☹', U'☠', U'⚑', U'⚐', U'♠', U'♣', U'♥', U'♦', U'♪', U'♫',
    // 161 to 177: marks
    U'✓', U'✔', U'✗', U'✘', U'✚', U'✖', U'✦', U'✧', U'✪', U'✱', U'✿', U'❀', U'❄', U'❤', U'➔', U'➜', U'⚠'};

QString FromUcs4(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

} // namespace

QFont SymbolFont(qreal pointSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    return font;
}

QString SymbolGlyph(QChar code) {
    const int c = code.unicode();
    if (c == 'A')
        return FromUcs4(U'▲');
    if (c == 'B')
        return FromUcs4(U'▼');
    if (c >= 74 && c <= 121)
        return FromUcs4(PickerGlyphs[c - 74]);
    if (c >= 161 && c <= 177)
        return FromUcs4(PickerGlyphs[48 + c - 161]);
    return QString(code);
}

} // namespace korvane

#include "core/ui/SelfSizingControls.h"

#include <QFontMetrics>

#include <algorithm>

namespace korvane {

namespace {

int MaxOrNone(int max) {
    return max >= QWIDGETSIZE_MAX ? 0 : max;
}

} // namespace

TlayoutLabel::TlayoutLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TlayoutLabel::SetCaption(const QString& caption) {
    setText(caption);
    const QFontMetrics fm(font());
    const int maxWidth = MaxOrNone(maximumWidth());
    int widest = -1;
    int lines = 0;
    for (const QString& line : caption.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int w = fm.horizontalAdvance(line);
        widest = std::max(widest, w);
        if (wordWrap() && maxWidth > 15 && w + 15 > maxWidth) {
            const QRect wrapped =
                fm.boundingRect(QRect(0, 0, maxWidth - 15, 1 << 20), Qt::TextWordWrap, line);
            lines += std::max(1, (wrapped.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
        } else {
            ++lines;
        }
    }
    resize(widest < 0 ? 15 : widest + 15, lines * (fm.height() + 4));
}

void TlayoutCheckBox::SetCaption(const QString& caption) {
    setText(caption);
    resize(QFontMetrics(font()).horizontalAdvance(caption) + 20, height());
}

void TlayoutRadioButton::SetCaption(const QString& caption) {
    setText(caption);
    resize(QFontMetrics(font()).horizontalAdvance(caption) + 20, height());
}

void TlayoutBitBtn::SetCaption(const QString& caption) {
    setText(caption);
    const QFontMetrics fm(font());
    const int glyph = icon().isNull() ? 0 : iconSize().width();
    int w = glyph + fm.horizontalAdvance(caption) + 10;
    if (minimumWidth() > 0 && w < minimumWidth())
        w = minimumWidth();
    if (const int max = MaxOrNone(maximumWidth()); max > 0 && w > max)
        w = max;
    int h = std::max(height(), fm.height() + 5);
    if (minimumHeight() > 0 && h < minimumHeight())
        h = minimumHeight();
    if (const int max = MaxOrNone(maximumHeight()); max > 0 && h > max)
        h = max;
    resize(w, h);
}

} // namespace korvane

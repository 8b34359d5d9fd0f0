#include "core/ui/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace korvane {

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent) {
    setMinimumSize(60, 22);
    connect(this, &QPushButton::clicked, this, &TColorButton::Pick);
}

void TColorButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TColorButton::Pick() {
    const QColor picked = QColorDialog::getColor(color_, this);
    if (!picked.isValid() || picked == color_)
        return;
    SetColor(picked);
    emit ColorChanged(picked);
}

void TColorButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(6, 5, -6, -5);
    painter.fillRect(swatch, isEnabled() ? color_ : palette().color(QPalette::Disabled, QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

} // namespace korvane

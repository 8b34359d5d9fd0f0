#include "core/ui/BalloonControls.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace korvane {

TBlnButtonBase::TBlnButtonBase(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void TBlnButtonBase::enterEvent(QEnterEvent* e) {
    state_ = 1;
    update();
    QAbstractButton::enterEvent(e);
}

void TBlnButtonBase::leaveEvent(QEvent* e) {
    if (state_ == 1)
        state_ = 0;
    update();
    QAbstractButton::leaveEvent(e);
}

void TBlnButtonBase::mousePressEvent(QMouseEvent* e) {
    state_ = 2;
    QAbstractButton::mousePressEvent(e);
}

void TBlnButtonBase::mouseReleaseEvent(QMouseEvent* e) {
    state_ = rect().contains(e->position().toPoint()) ? 1 : 0;
    QAbstractButton::mouseReleaseEvent(e);
}

bool TBlnButtonBase::DrawStateImage(QPainter& p, int x, int y) const {
    if (state_ >= Images.size() || Images[state_].isNull())
        return false;
    p.drawPixmap(x, y, Images[state_]);
    return true;
}

TBlnSpeedButton::TBlnSpeedButton(QWidget* parent) : TBlnButtonBase(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TBlnSpeedButton::SetImages(const QList<QPixmap>& images) {
    Images = images;
    if (!images.isEmpty())
        resize(images.front().size());
}

void TBlnSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool pictured = DrawStateImage(p, 0, 0);
    const QRect inner(6, 3, width() - 12, height() - 7);
    if (!pictured) {
        // Without pictures the looks differ in the face colour.
        const QColor face = State() == 2 ? Color.darker(115) : State() == 1 ? Color.lighter(104) : Color;
        p.setPen(LineColor.darker(150));
        p.setBrush(face);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    if (!text().isEmpty()) {
        if (pictured) {
            p.setPen(LineColor);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(inner.adjusted(-2, -2, 2, 2), 5, 5);
        }
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(inner.translated(State() == 2 ? QPoint(1, 1) : QPoint()),
                   Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus()) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner);
    }
}

TBlnOptionButton::TBlnOptionButton(QWidget* parent) : TBlnButtonBase(parent) {
    setFocusPolicy(Qt::StrongFocus);
    resize(200, 22);
}

void TBlnOptionButton::SetImages(const QList<QPixmap>& images) {
    Images = images;
    TextLSpacing = LeftSpacing + MarginSpacing + (images.isEmpty() ? 0 : images.front().width());
    TextTSpacing = 3;
    FitHeight();
}

void TBlnOptionButton::FitHeight() {
    const QRect wrapped =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, width() - 2 - TextLSpacing), 10000),
                                   Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    const int imageHeight = Images.isEmpty() ? 0 : Images.front().height();
    resize(width(), std::max(wrapped.height() + 9, imageHeight) - 1);
}

void TBlnOptionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!DrawStateImage(p, LeftSpacing, TopSpacing) && State() != 0)
        p.fillRect(rect(), Color.darker(State() == 2 ? 115 : 105));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(TextLSpacing, TextTSpacing, width() - 2 - TextLSpacing, height() - 2 - TextTSpacing),
               Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        p.setPen(QPen(Color.darker(160), 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(TextLSpacing - 3, TextTSpacing - 3), QPoint(width() - 1, height() - 1)));
    }
}

TBlnCheckBox::TBlnCheckBox(QWidget* parent) : TBlnOptionButton(parent) {
    setCheckable(true);
}

void TBlnCheckBox::paintEvent(QPaintEvent* e) {
    if (!Images.isEmpty())
        return TBlnOptionButton::paintEvent(e);
    QPainter p(this);
    const QRect box(LeftSpacing, TopSpacing, 13, 13);
    p.fillRect(box, Qt::white);
    // Sunken edges: dark at the upper left, light at the lower right.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1));
    p.drawLine(box.topLeft() + QPoint(1, 1), box.bottomLeft() + QPoint(1, -1));
    p.setPen(QColor(212, 208, 200));
    p.drawLine(box.bottomLeft() + QPoint(1, -1), box.bottomRight() + QPoint(-1, -1));
    p.drawLine(box.topRight() + QPoint(-1, 1), box.bottomRight() + QPoint(-1, -1));
    p.setPen(Qt::white);
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    if (isChecked()) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon(
            {box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 4)}));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(TextLSpacing, TextTSpacing, width() - 2 - TextLSpacing, height() - 2 - TextTSpacing),
               Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

TBlnImageButton::TBlnImageButton(QWidget* parent) : TBlnButtonBase(parent) {
    resize(14, 14);
}

void TBlnImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (DrawStateImage(p, 0, 0))
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(State() == 0 ? Qt::darkGray : Qt::black, 1.6));
    p.drawLine(QPointF(3, 3), QPointF(width() - 3, height() - 3));
    p.drawLine(QPointF(width() - 3, 3), QPointF(3, height() - 3));
}

} // namespace korvane

#include "core/ui/KoMenuButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace korvane {

namespace {

// A press this soon after the menu closed was the press that closed it.
constexpr qint64 ReopenGuardMs = 100;
constexpr int ArrowColumn = 12;

} // namespace

TKoMenuButton::TKoMenuButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Keyboard clicks (space, a mnemonic) drop the menu down as a left press does.
    connect(this, &QPushButton::clicked, this, [this] {
        if (menu_)
            DropDown();
    });
}

void TKoMenuButton::SetDropDownMenu(QMenu* menu) {
    if (menu_ == menu)
        return;
    if (menu_)
        disconnect(menu_, nullptr, this, nullptr);
    menu_ = menu;
    if (menu_)
        connect(menu_, &QMenu::aboutToHide, this, [this] { MenuClosed(); });
}

void TKoMenuButton::SetDefaultStyle(bool on) {
    if (defaultStyle_ == on)
        return;
    defaultStyle_ = on;
    update();
}

void TKoMenuButton::DropDown() {
    if (!menu_ || menu_->isVisible())
        return;
    menuShown_ = true;
    update();
    menu_->popup(mapToGlobal(rect().bottomLeft()));
}

void TKoMenuButton::MenuClosed() {
    menuShown_ = false;
    sinceClose_.start();
    update();
}

void TKoMenuButton::mousePressEvent(QMouseEvent* event) {
    if (!menu_ || event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (sinceClose_.isValid() && sinceClose_.elapsed() < ReopenGuardMs) {
        sinceClose_.invalidate();
        return;
    }
    DropDown();
}

void TKoMenuButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TKoMenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool pressed = isDown() || menuShown_;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    if (defaultStyle_)
        option.features |= QStyleOptionButton::DefaultButton;
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textRect = rect().adjusted(0, 0, -ArrowColumn, 0);
    if (pressed)
        textRect.translate(1, 1);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);

    const int middle = rect().center().y();
    QPoint tip(rect().right() - ArrowColumn, middle + 2);
    if (pressed)
        tip += QPoint(1, 1);
    const QPoint arrow[] = {tip, tip + QPoint(-3, -3), tip + QPoint(3, -3)};
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour =
        isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Dark);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(arrow, 3);
}

} // namespace korvane

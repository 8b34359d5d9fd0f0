#include "core/ui/ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace korvane {

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent) {
    setMinimumSize(60, 22);
    connect(this, &QPushButton::clicked, this, &TColorButton::Pick);
}

void TColorButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TColorButton::SetPalette(const QVector<QColor>& colors, int columns, const QString& otherCaption) {
    palette_ = colors;
    columns_ = std::max(columns, 1);
    otherCaption_ = otherCaption;
}

void TColorButton::PickColor(const QColor& color) {
    if (!color.isValid() || color == color_)
        return;
    SetColor(color);
    emit ColorChanged(color);
}

void TColorButton::Pick() {
    if (palette_.isEmpty())
        PickOther();
    else
        PopupPalette();
}

void TColorButton::PickOther() {
    PickColor(QColorDialog::getColor(color_, this, otherCaption_));
}

void TColorButton::PopupPalette() {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ColorPalette"));
    auto* panel = new QWidget(&menu);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < palette_.size(); ++i) {
        auto* swatch = new QToolButton(panel);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                  .arg(palette_[i].name()));
        const QColor color = palette_[i];
        connect(swatch, &QToolButton::clicked, &menu, [this, &menu, color] {
            menu.close();
            PickColor(color);
        });
        grid->addWidget(swatch, i / columns_, i % columns_);
    }
    auto* other = new QPushButton(otherCaption_, panel);
    other->setObjectName(QStringLiteral("OtherButton"));
    bool otherChosen = false;
    connect(other, &QPushButton::clicked, &menu, [&menu, &otherChosen] {
        otherChosen = true;
        menu.close();
    });
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(grid);
    column->addWidget(other);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(panel);
    menu.addAction(action);
    menu.exec(mapToGlobal(QPoint(0, height())));
    if (otherChosen)
        PickOther();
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

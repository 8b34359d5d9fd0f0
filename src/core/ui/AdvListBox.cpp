#include "core/ui/AdvListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace korvane {

void TAdvListBox::SetItemIndex(int index) {
    bool canChande = true;
    if (onChandeIndex)
        onChandeIndex(this, currentRow(), index, canChande);
    if (canChande)
        setCurrentRow(index);
}

bool TAdvListBox::MayChangeSelection() {
    bool canChande = true;
    if (onBeforeSellChanged)
        onBeforeSellChanged(this, canChande);
    return canChande;
}

void TAdvListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !MayChangeSelection()) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TAdvListBox::keyPressEvent(QKeyEvent* event) {
    if (!MayChangeSelection()) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace korvane

#include "core/ui/StatusLine.h"

#include <QLabel>

namespace korvane {

void TStatusLine::SetFirstText(const QString& text) {
    first_ = text;
    Refresh();
}

void TStatusLine::SetSecondText(const QString& text) {
    second_ = text;
    Refresh();
}

void TStatusLine::SetRightText(const QString& text) {
    right_ = text;
    Refresh();
}

void TStatusLine::SetVisible(bool visible) {
    visible_ = visible;
    Refresh();
}

void TStatusLine::SetPanels(QLabel* left, QLabel* right) {
    left_ = left;
    rightPanel_ = right;
}

void TStatusLine::Refresh() {
    if (left_ && rightPanel_) {
        left_->setText(first_ + QStringLiteral("  ") + second_);
        rightPanel_->setText(right_);
    }
    if (OnChange)
        OnChange(*this);
}

TStatusLine& GlobalStatusLine() {
    static TStatusLine line;
    return line;
}

} // namespace korvane

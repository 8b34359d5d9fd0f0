#include "core/ui/StatusLine.h"

#include <QLabel>

namespace korvane {

void TStatusLine::SetFirstText(const QString& text) {
    m_first = text;
    Refresh();
}

void TStatusLine::SetSecondText(const QString& text) {
    m_second = text;
    Refresh();
}

void TStatusLine::SetRightText(const QString& text) {
    m_right = text;
    Refresh();
}

void TStatusLine::SetVisible(bool visible) {
    m_visible = visible;
    Refresh();
}

void TStatusLine::SetPanels(QLabel* left, QLabel* right) {
    m_left = left;
    m_rightPanel = right;
}

void TStatusLine::Refresh() {
    if (m_left && m_rightPanel) {
        m_left->setText(m_first + QStringLiteral("  ") + m_second);
        m_rightPanel->setText(m_right);
    }
    if (OnChange)
        OnChange(*this);
}

TStatusLine& GlobalStatusLine() {
    static TStatusLine line;
    return line;
}

} // namespace korvane

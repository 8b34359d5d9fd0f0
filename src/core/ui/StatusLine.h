#pragma once
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

namespace korvane {

// Texts of a two-panel status bar: the left panel shows first text + two blanks + second text,
// the right panel the right text. One global instance (GlobalStatusLine()) and one per chart
// screen; the window showing the bar sets the panels. Main thread only; every change refreshes
// the panels (when both are set) and then calls the change callback.
class TStatusLine {
public:
    void SetFirstText(const QString& text);
    void SetSecondText(const QString& text);
    void SetRightText(const QString& text);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    QString FirstText() const { return m_first; }
    QString SecondText() const { return m_second; }
    QString RightText() const { return m_right; }

    void SetPanels(QLabel* left, QLabel* right);
    std::function<void(TStatusLine&)> OnChange;

private:
    void Refresh();

    QString m_first;
    QString m_second;
    QString m_right;
    QPointer<QLabel> m_left;
    QPointer<QLabel> m_rightPanel;
    bool m_visible = true;
};

// The program-wide status line.
TStatusLine& GlobalStatusLine();

} // namespace korvane

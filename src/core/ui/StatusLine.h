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
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    QString FirstText() const { return first_; }
    QString SecondText() const { return second_; }
    QString RightText() const { return right_; }

    void SetPanels(QLabel* left, QLabel* right);
    std::function<void(TStatusLine&)> OnChange;

private:
    void Refresh();

    QString first_;
    QString second_;
    QString right_;
    QPointer<QLabel> left_;
    QPointer<QLabel> rightPanel_;
    bool visible_ = true;
};

// The program-wide status line.
TStatusLine& GlobalStatusLine();

} // namespace korvane

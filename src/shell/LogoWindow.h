#pragma once
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace korvane {

// The logo window: the program's first window, shown while start-up runs. It shows the logo
// picture of "logo.ini" and "Build <version> - <build>"; its one-shot timer drives the rest of
// start-up. Shown again as the closing notice and as the about box.
class TLogoWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Startup = 0, Closing = 1, About = 2 };

    TLogoWindow();
    void SetMode(Mode mode) { mode_ = mode; }
    Mode CurrentMode() const { return mode_; }
    // Called once, when the start-up timer fires.
    std::function<void()> OnStartupTimer;
    // Called once from the event loop after the window's first paint.
    std::function<void()> OnFirstPaint;
    void SetTimerInterval(int ms);
    void AllowClose() { closeAllowed_ = true; }
    void CloseLogo();
    QString VersionText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ReadLogoIni();

    Mode mode_ = Mode::Startup;
    bool closeAllowed_ = false;
    bool painted_ = false;
    QLabel* picture_;
    QLabel* version_;
    QLabel* closing_;
    QTimer* timer_;
};

} // namespace korvane

#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <future>

class QEventLoop;
class QLabel;
class QTimer;

namespace korvane {

// What the logo window shows at start-up, as plain values, so that DrawLogo can make its picture
// on any thread.
struct TLogoLook {
    QSize Size;
    qreal PixelRatio = 1;
    int DpiX = 96;
    int DpiY = 96;
    QColor Background;
    // The bitmap of "logo.ini"; when it has none, Title in TitleFont, centred.
    QImage Picture;
    QString Title;
    QFont TitleFont;
    QColor TitleColour;
    QString Version;
    QFont VersionFont;
    QColor VersionColour;
    int VersionTop = 0;
};

// Where the version line goes: it ends 4 pixels inside the right edge and never below the bottom.
QRect VersionLinePlace(QSize window, QSize line, int top);

// The image the logo is drawn on: its size and scale, not yet filled.
QImage LogoCanvas(const TLogoLook& look);

// The logo as the window's labels paint it. Any thread: a painter on an image, whose fonts are
// loaded for the thread that draws.
QImage DrawLogo(const TLogoLook& look);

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
    // The about box: the window in its about mode, modal, until a click on it closes it.
    void ShowAbout();
    QString VersionText() const;

    // The start-up look, for DrawLogo elsewhere. Call before the window is first shown.
    TLogoLook StartupLook() const;
    // Has the start-up logo paint `picture` (DrawLogo of StartupLook, waited for at the first
    // paint) in place of its labels, so that its first paint does no font work on this thread (Qt
    // keeps fonts per thread: those another thread has loaded cannot serve this one). The labels
    // come back when the window shows in another mode. Before the window is first shown.
    // `kept` (the logo kept from an earlier start, or null) paints until `picture` is ready; the
    // window repaints then if they differ.
    void UsePicture(std::shared_future<QImage> picture, QImage kept = {});

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ReadLogoIni();
    // Sizes and places the labels (their text measured): once, before they first show.
    void PlaceLabels();
    void DropPicture();
    // Checks now and then whether the drawn logo is ready while the kept one shows.
    void WatchDrawnLogo();
    void TakeDrawnLogo();

    Mode mode_ = Mode::Startup;
    bool closeAllowed_ = false;
    bool painted_ = false;
    bool labelsPlaced_ = false;
    int versionTop_ = 206;
    qreal pictureRatio_ = 1;
    bool watching_ = false;
    std::shared_future<QImage> drawnLogo_;
    QImage keptLogo_;
    QLabel* picture_;
    QLabel* version_;
    QLabel* closing_;
    QTimer* timer_;
    QEventLoop* aboutLoop_ = nullptr; // while ShowAbout waits
};

} // namespace korvane

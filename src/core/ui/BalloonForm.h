#pragma once
// The speech-balloon window: borderless, on top, a rounded body with a tail whose tip points
// at a screen point. It places itself (see BalloonPlacement.h), fades in and out, counts a
// progress bar down and hands clicks to the handlers its builder (TDlgBalloon) sets.
// Main thread only. Closing calls OnClose, which may ask for the window to be freed.
#include "core/ui/BalloonPlacement.h"

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QTimer>

#include <functional>

class QProgressBar;

namespace korvane {

enum class TShowEffect { seNone, seFadeIn, seFadeOut, seFadeInOut, seFlashing };
enum class TShowStyle { ssModeless, ssModalForm };

// Kinds of balloon; the numbers are those the builder and its callers use.
enum TBalloonKind : int { bkTip = 1, bkSuggestion = 2, bkDialog = 5, bkNotify = 6, bkNotifyClick = 7 };

class TBalloonForm : public QDialog {
    Q_OBJECT
public:
    explicit TBalloonForm(TShowEffect effect, QWidget* parent = nullptr);
    ~TBalloonForm() override;

    using IndexEvent = std::function<void(TBalloonForm*, int index, const QString& textBoxText)>;
    using KeyEvent = std::function<void(TBalloonForm*, int id, int& key)>;

    QColor BorderColor{0, 0, 0};
    QColor LineColor{224, 224, 224};
    bool AutoClose = false;
    int IntervalClose = 5000;
    TShowEffect Effects = TShowEffect::seNone;
    TShowStyle ShowStyle = TShowStyle::ssModeless;
    bool ClosingByProgress = false;
    IndexEvent OnFrmBlnOptionClick, OnFrmBlnButtonClick, OnNotiBlnOptionClick, OnNotiBlnButtonClick;
    KeyEvent OnFrmBlnTBoxKeyPress, OnNotiBlnTBoxKeyPress;
    std::function<void(TBalloonForm*, int& id)> OnNotifyClick;
    std::function<void(TBalloonForm*, int& id)> OnSuggestClick;
    std::function<void(TBalloonForm*, int& id, bool& checkBoxValue)> OnTipClose;
    std::function<void()> OnAnyClick;
    std::function<void()> OnProgressDone; // kept for the owner; the window does not fire it
    // Runs when the window closes; setting freeWindow frees it afterwards.
    std::function<void(TBalloonForm*, bool& freeWindow)> OnClose;

    // Set by the builder.
    int Kind = bkNotify;
    int ID = 0;
    bool MoveAllowed = true;
    bool CloseOnClick = false;
    bool CheckBoxValue = false;
    QString TextBoxText;
    QProgressBar* ProgressBar = nullptr;
    bool Separator = false;
    QPoint SeparatorFrom, SeparatorTo;
    int ModalResult = 0;
    // Drawn stretched behind everything; a suggestion balloon takes its shape from it.
    QPixmap BackgroundImage;

    // Starts the show effect afresh (the builder sets it before showing).
    void SetEffects(TShowEffect effect);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& c);

    // Computes the body and tail, takes the orientation that fits and moves the window.
    void PlaceAt(QPoint tip, int orientation);
    const TBalloonPlacement& Placement() const { return placement_; }

    void StartProgress();
    // Stops the countdown with the bar full; closes a modeless window that closes by progress.
    void StopProgress();
    bool ProgressRunning() const { return progressTimer_.isActive(); }
    int ProgressCount() const { return progressCount_; }

    int Alpha() const { return alpha_; }
    bool ShowEffectRunning() const { return showTimer_.isActive(); }
    bool FadingOut() const { return fadeTimer_.isActive(); }
    bool AutoCloseRunning() const { return autoCloseTimer_.isActive(); }
    bool Flashed() const { return flashVisible_; }

    // The timers' steps, public so that tests can step them without waiting.
    void ShowEffectTick();
    void FadeOutTick();
    void ProgressTick();

    // Wired by the builder to its controls.
    void RowButtonClicked(int index);
    void OptionClicked(int index);
    void CheckBoxClicked(bool checked);
    // The tip's OK button or a click on a tip: OnTipClose with the ID and the check box, then
    // the window closes.
    void TipClose();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRegion Shape() const;
    // The picture's pixels other than its bottom-left colour, row by row.
    QRegion PictureShape() const;
    void SetOpacity(double level);
    TBalloonMargins ScreenMargins(QSize* screen) const;

    QColor backColor_{255, 255, 204};
    TBalloonPlacement placement_;
    int alpha_ = 255;
    int flashToggles_ = 0;
    bool flashVisible_ = true;
    int progressCount_ = 0;
    bool fadeDone_ = false;
    int rememberedResult_ = 0;
    QTimer idleTimer_, showTimer_, fadeTimer_, autoCloseTimer_, progressTimer_;
};

} // namespace korvane

#pragma once
// The connection-lost notice: a notify balloon with "Relogin", "Work Offline" and "Exit", an
// "Auto reconnect" check box and a countdown to the automatic relogin. The navigator creates
// one per lost connection, updates it while the session recovers and hears how it ended
// through OnDone (once, when the window closes). Main thread only.
#include "core/ui/DlgBalloon.h"

namespace korvane {

enum class TKOReconnectBalloonResult { brRelogin, brWorkOffline, brExit, brTimeOut, brConnectionRestored };

class TKOReconnectBalloon : public TDlgBalloon {
    Q_OBJECT
public:
    using TKOBalloonEvent =
        std::function<void(TKOReconnectBalloon* sender, bool relogOn, TKOReconnectBalloonResult done)>;

    static const QColor NormalColor; // also the error colour
    static const QColor RestoredColor;

    TKOReconnectBalloon();

    QPointer<QWidget> PosHandle; // the window the tail points at
    TKOBalloonEvent OnDone;
    QString ImagePath; // stored only

    QColor Color() const { return color_; }
    void SetColor(const QColor& c);
    // The check box while it is shown, else the state the balloon will open with.
    bool AutoRelogin() const;
    void SetAutoRelogin(bool on);
    TKOReconnectBalloonResult Result() const { return result_; }

    // Points the tail at this screen point instead of the target window.
    void SetBalloonPosition(QPoint p);
    QPoint BalloonPosition() const { return position_; }
    // Builds and shows the balloon; the navigator shows it modeless.
    void ShowReconnect(bool modal);
    void SetErrorColor();
    // The caller closes the balloon with Close() afterwards.
    void ConnectionRestored();
    // Ends the countdown; a balloon that closes by the countdown goes with it.
    void ShowFatalError();

protected:
    void DoFrmButtonClick(TBalloonForm* sender, int index, const QString& text) override;
    void DoNotiButtonClick(TBalloonForm* sender, int index, const QString& text) override;
    void DoBalloonClose(TBalloonForm* sender, bool& freeWindow) override;

private:
    void TakeButton(int index);

    QColor color_;
    QPoint position_;
    TKOReconnectBalloonResult result_ = TKOReconnectBalloonResult::brTimeOut;
};

} // namespace korvane

#include "core/ui/ReconnectBalloon.h"

#include <QCheckBox>
#include <QLabel>

namespace korvane {

const QColor TKOReconnectBalloon::NormalColor{254, 196, 192};
const QColor TKOReconnectBalloon::RestoredColor{141, 253, 147};

TKOReconnectBalloon::TKOReconnectBalloon() : TDlgBalloon(nullptr, TShowEffect::seFadeInOut) {
    AgentObjectType = TAgentObjectType::aoNone;
    // The check box decides whether the end of the countdown closes the balloon.
    Window()->OnAnyClick = [w = QPointer<TBalloonForm>(Window())] {
        if (w)
            w->ClosingByProgress = !w->ClosingByProgress;
    };
    Window()->OnProgressDone = [] {};
    SetColor(NormalColor);
    HandleOrientation = THandleOrientation::hoCenter;
    LineColor = QColor(0, 0, 0);
    ProgressBarColor = QColor(255, 0, 0);
    ProgressBarBgColor = QColor(192, 192, 192);
    ProgressBarMin = 0;
    ProgressBarMax = 100;
    ProgressBarPos = 50;
    ProgressBarSmooth = true;
}

void TKOReconnectBalloon::SetColor(const QColor& c) {
    color_ = c;
}

bool TKOReconnectBalloon::AutoRelogin() const {
    if (TBalloonForm* w = Window())
        if (auto* check = w->findChild<QCheckBox*>(QStringLiteral("CheckBox")))
            return check->isChecked();
    return CheckBoxChecked;
}

void TKOReconnectBalloon::SetAutoRelogin(bool on) {
    CheckBoxChecked = on;
    if (TBalloonForm* w = Window())
        w->ClosingByProgress = on;
}

void TKOReconnectBalloon::SetBalloonPosition(QPoint p) {
    position_ = p;
    BalloonX = p.x();
    BalloonY = p.y();
}

void TKOReconnectBalloon::ShowReconnect(bool modal) {
    ButtonImageSize = QSize(86, 24);
    FrontLineColor = color_;
    IconType = TIconType::itCustomSystem;
    // Reset clears what the caller set on the component itself; keep those across it.
    const int timeOut = TimeOut;
    const bool checked = CheckBoxChecked;
    const QString checkText = CheckBoxText;
    const int x = BalloonX, y = BalloonY;
    const TMsgDlgType icon = Icon;
    Reset();
    TimeOut = timeOut;
    CheckBoxChecked = checked;
    CheckBoxText = checkText;
    BalloonX = x;
    BalloonY = y;
    LineColor = QColor(0, 0, 0);
    ProgressBarColor = QColor(255, 0, 0);
    ProgressBarBgColor = QColor(192, 192, 192);
    ProgressBarSmooth = true;
    ShowEffect = TShowEffect::seFadeInOut;

    TNotifyForm& r = NotifyForm();
    r.TargetWindow = PosHandle;
    r.Orientation = 0;
    r.CloseButton = false;
    r.ID = 1;
    r.IconIndex = static_cast<int>(icon);
    r.ShowIcon = true;
    r.Title = Title();
    r.Message = Message();
    r.Comment = Comment();
    r.Buttons = {QStringLiteral("Relogin"), QStringLiteral("Work Offline"), QStringLiteral("Exit")};
    r.TextBox = false;
    r.Separator = !r.Comment.isEmpty() && !r.Options.isEmpty();
    r.Modal = modal;
    r.TimeOut = TimeOut;
    CheckBoxOn = true;
    CloseOnClick = false;
    UserMove = false;
    if (modal)
        ShowDialogBalloon();
    else
        ShowNotifyBalloon();
}

void TKOReconnectBalloon::SetErrorColor() {
    if (TBalloonForm* w = Window())
        w->SetBackColor(NormalColor);
}

void TKOReconnectBalloon::ConnectionRestored() {
    if (TBalloonForm* w = Window())
        w->SetBackColor(RestoredColor);
    result_ = TKOReconnectBalloonResult::brConnectionRestored;
}

void TKOReconnectBalloon::ShowFatalError() {
    QPointer<QLabel> comment = CommentLabel();
    if (TBalloonForm* w = Window())
        w->StopProgress();
    if (comment)
        comment->setText(QStringLiteral("Fatal Error"));
}

void TKOReconnectBalloon::TakeButton(int index) {
    static constexpr TKOReconnectBalloonResult byButton[3] = {TKOReconnectBalloonResult::brRelogin,
                                                              TKOReconnectBalloonResult::brWorkOffline,
                                                              TKOReconnectBalloonResult::brExit};
    if (index >= 0 && index < 3)
        result_ = byButton[index];
}

void TKOReconnectBalloon::DoFrmButtonClick(TBalloonForm* sender, int index, const QString& text) {
    TakeButton(index);
    TDlgBalloon::DoFrmButtonClick(sender, index, text);
}

void TKOReconnectBalloon::DoNotiButtonClick(TBalloonForm* sender, int index, const QString& text) {
    if (!Window())
        return;
    TakeButton(index);
    TDlgBalloon::DoNotiButtonClick(sender, index, text);
}

void TKOReconnectBalloon::DoBalloonClose(TBalloonForm*, bool& freeWindow) {
    const bool relogOn = AutoRelogin();
    freeWindow = true;
    if (OnDone)
        OnDone(this, relogOn, result_);
}

} // namespace korvane

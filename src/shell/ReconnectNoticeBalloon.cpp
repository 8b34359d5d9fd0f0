/*
 * Adapts the program's reconnect balloon to the reconnect-notice interface: the constructor copies
 * the spec into a new balloon and shows it, the balloon's done callback is translated into the
 * notice's result, and each setter passes straight on to the balloon. The balloon is held by raw
 * pointer and released in the destructor.
 */
#include "shell/ReconnectNoticeBalloon.h"

#include "core/ui/BalloonForm.h"
#include "core/ui/ReconnectBalloon.h"

#include <QLabel>

namespace korvane {

namespace {

// The two enums name the same five results one to one; a value outside them ends as a time-out.
TReconnectNoticeResult ToNoticeResult(TKOReconnectBalloonResult result) {
    switch (result) {
    case TKOReconnectBalloonResult::brRelogin:
        return TReconnectNoticeResult::brRelogin;
    case TKOReconnectBalloonResult::brWorkOffline:
        return TReconnectNoticeResult::brWorkOffline;
    case TKOReconnectBalloonResult::brExit:
        return TReconnectNoticeResult::brExit;
    case TKOReconnectBalloonResult::brTimeOut:
        return TReconnectNoticeResult::brTimeOut;
    case TKOReconnectBalloonResult::brConnectionRestored:
        return TReconnectNoticeResult::brConnectionRestored;
    }
    return TReconnectNoticeResult::brTimeOut;
}

} // namespace

TReconnectNoticeBalloon::TReconnectNoticeBalloon(const TReconnectNoticeSpec& spec, ReconnectNoticeDone done,
                                                 QWidget* anchor)
    : balloon_(new TKOReconnectBalloon) {
    TKOReconnectBalloon& b = *balloon_;
    b.Icon = TMsgDlgType::mtError;
    b.TimeOut = spec.AutoCloseMs;
    b.PosHandle = anchor;
    b.SetBalloonPosition(QPoint(0, 0));
    b.SetTitle(QString::fromStdString(spec.Title));
    b.SetMessage(QString::fromStdString(spec.Message));
    b.SetComment(QString::fromStdString(spec.Status));
    b.CheckBoxText = QString::fromStdString(spec.CheckBoxText);
    b.SetAutoRelogin(spec.AutoReconnect);
    // The callback holds its own copy of `done`, and an empty one is skipped, so the balloon can
    // end with nobody listening.
    b.OnDone = [done](TKOReconnectBalloon*, bool, TKOReconnectBalloonResult result) {
        if (done)
            done(ToNoticeResult(result));
    };
    b.ShowReconnect(false);
}

// OnDone is cleared before closing, so taking the notice down never reports a result through
// `done`; the deletion itself waits for the event loop.
TReconnectNoticeBalloon::~TReconnectNoticeBalloon() {
    balloon_->OnDone = nullptr;
    balloon_->Close();
    balloon_->deleteLater();
}

void TReconnectNoticeBalloon::SetStatus(const std::string& text) {
    balloon_->SetComment(QString::fromStdString(text));
    // The label, when the balloon has one, also gets the text directly.
    if (QLabel* label = balloon_->CommentLabel())
        label->setText(QString::fromStdString(text));
}

void TReconnectNoticeBalloon::SetErrorColour() {
    balloon_->SetErrorColor();
}
void TReconnectNoticeBalloon::ShowFatalTitle() {
    balloon_->ShowFatalError();
}

void TReconnectNoticeBalloon::MarkRestored() {
    balloon_->ConnectionRestored();
    balloon_->Close();
}

void TReconnectNoticeBalloon::SetTextRed() {
    if (QLabel* label = balloon_->CommentLabel())
        label->setStyleSheet(QStringLiteral("color: red"));
}

bool TReconnectNoticeBalloon::AutoReconnectChecked() const {
    return balloon_->AutoRelogin();
}

} // namespace korvane

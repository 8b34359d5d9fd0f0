#pragma once
#include "shell/ReconnectNotice.h"

#include <QPointer>

class QWidget;

namespace korvane {

class TKOReconnectBalloon;

// The reconnect notice shown as the program's reconnect balloon, its tail at the anchor (the
// lamp toolbar). Main thread only.
class TReconnectNoticeBalloon : public IReconnectNotice {
public:
    TReconnectNoticeBalloon(const TReconnectNoticeSpec& spec, ReconnectNoticeDone done, QWidget* anchor);
    ~TReconnectNoticeBalloon() override;

    void SetStatus(const std::string& text) override;
    void SetErrorColour() override;
    void ShowFatalTitle() override;
    void MarkRestored() override;
    void SetTextRed() override;
    bool AutoReconnectChecked() const override;

    TKOReconnectBalloon& Balloon() { return *balloon_; }

private:
    TKOReconnectBalloon* balloon_;
};

} // namespace korvane
